#pragma once

#include "ClipboardContent.h"

#include <QFuture>
#include <QImage>
#include <QList>
#include <QUrl>

#include <functional>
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

    // Called on the main thread after each change, so a reader can look
    // then instead of asking changeCount() on a timer; one observer at a
    // time, none to stop.
    void setChangeObserver(std::function<void()> observer)
    {
        m_changeObserver = std::move(observer);
        if (m_changeObserver)
            watchChanges();
    }

protected:
    // Starts listening to the desktop, where that waits for a first reader.
    virtual void watchChanges() {}
    void notifyChanged() const
    {
        if (m_changeObserver)
            m_changeObserver();
    }

private:
    std::function<void()> m_changeObserver;
};
