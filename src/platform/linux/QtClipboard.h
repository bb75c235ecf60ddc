#pragma once

#include "platform/Clipboard.h"

#include <QObject>

class QMimeData;

// The clipboard of the Qt application (the X11 CLIPBOARD selection). Without
// a graphical application object there is no clipboard, and it reads as
// empty and unchanging.
class QtClipboard final : public QObject, public Clipboard
{
    Q_OBJECT
public:
    explicit QtClipboard(QObject *parent = nullptr);

    int changeCount() const override;
    QStringList types() const override;
    QByteArray data(const QString &type) const override;
    bool hasImage() const override;
    QByteArray imagePNG() const override;
    QList<QUrl> urls() const override;
    QString text() const override;
    void setText(const QString &text) override;
    bool setImage(const QByteArray &fileBytes, bool isPNG) override;
    void setFiles(const QList<QUrl> &files) override;

protected:
    void watchChanges() override;

private:
    const QMimeData *content() const;
    void connectClipboard() const;
    void write(QMimeData *mime);

    mutable bool m_connected = false;
    mutable int m_changeCount = 0;
};
