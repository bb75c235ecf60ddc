#pragma once

#include "X11ClipboardReader.h"
#include "platform/Clipboard.h"

#include <QObject>

#include <memory>

class QMimeData;

// The clipboard of the Qt application (the X11 CLIPBOARD selection). On X11
// the content of other applications is read by an X11ClipboardReader, never
// through Qt's own clipboard, whose reads wait on the main thread for an
// application that may never answer. Elsewhere (offscreen) the content is
// Qt's own, in this process. Without a graphical application object there
// is no clipboard, and it reads as empty and unchanging.
class QtClipboard final : public QObject, public Clipboard
{
    Q_OBJECT
public:
    explicit QtClipboard(X11ClipboardReader::Timeouts timeouts = {}, QObject *parent = nullptr);
    ~QtClipboard() override;

    int changeCount() const override;
    QFuture<std::optional<ClipboardContent>> read() override;
    void setText(const QString &text) override;
    void setImage(const QImage &image, const QByteArray &pngFileBytes) override;
    void setFiles(const QList<QUrl> &files) override;

    // The X11 reader, once the first read on X11 made it; for tests.
    const X11ClipboardReader *x11Reader() const { return m_x11Reader.get(); }

protected:
    void watchChanges() override;

private:
    const QMimeData *content() const;
    void connectClipboard() const;
    void write(QMimeData *mime);
    QFuture<std::optional<ClipboardContent>> readInProcess() const;

    X11ClipboardReader::Timeouts m_timeouts;
    std::unique_ptr<X11ClipboardReader> m_x11Reader;
    mutable bool m_connected = false;
    mutable int m_changeCount = 0;
};
