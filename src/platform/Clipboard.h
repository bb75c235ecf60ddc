#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>

// The desktop's clipboard. Main thread.
class Clipboard
{
public:
    virtual ~Clipboard() = default;

    // Grows by one whenever the clipboard's content changes.
    virtual int changeCount() const = 0;

    // The formats (MIME types) the current content is offered in.
    virtual QStringList types() const = 0;
    virtual QByteArray data(const QString &type) const = 0;

    // Whether an image can be had from the content, and that image encoded
    // as PNG (empty when it cannot be encoded).
    virtual bool hasImage() const = 0;
    virtual QByteArray imagePNG() const = 0;

    virtual QList<QUrl> urls() const = 0;
    virtual QString text() const = 0;

    // Each write replaces the whole content and counts as a change.
    virtual void setText(const QString &text) = 0;
    // An image read from an image file's bytes, offered as image data, and
    // its own bytes as image/png too when they are a PNG file. False, and
    // nothing written, when the bytes are no image.
    virtual bool setImage(const QByteArray &fileBytes, bool isPNG) = 0;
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
