#pragma once

#include "ClipboardContent.h"

#include <QFuture>
#include <QImage>
#include <QList>
#include <QUrl>

#include <optional>

// The desktop's clipboard. Main thread.
class Clipboard
{
public:
    virtual ~Clipboard() = default;

    // Grows by one whenever the clipboard's content changes.
    virtual int changeCount() const = 0;

    // Reads the current content without the main thread waiting on the
    // application that holds it: the future finishes later, on the main
    // thread's side, with nothing when that application does not answer in
    // time. Reads run one after another.
    virtual QFuture<std::optional<ClipboardContent>> read() = 0;

    // Each write replaces the whole content and counts as a change.
    virtual void setText(const QString &text) = 0;
    // An image decoded beforehand (nothing is decoded here), offered as
    // image data, and an image file's own PNG bytes as image/png too when
    // given.
    virtual void setImage(const QImage &image, const QByteArray &pngFileBytes) = 0;
    // Local files, offered as the desktop's file managers copy them.
    virtual void setFiles(const QList<QUrl> &files) = 0;
};
