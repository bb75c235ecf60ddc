#pragma once

#include "platform/FileSharing.h"

#include <QDBusConnection>
#include <QObject>

// Sends files with KDE Connect: the daemon (org.kde.kdeconnect on the
// session bus) lists the paired devices it can reach, and the first one's
// share plugin receives each file's address. The daemon is never started by
// asking; when it does not run there is no sharing service.
class KdeConnectFileSharing final : public QObject, public FileSharing
{
    Q_OBJECT
public:
    explicit KdeConnectFileSharing(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    void shareFiles(const QList<QUrl> &files, std::function<void(std::optional<QString> device)> done) override;

    static inline const QString serviceName = QStringLiteral("org.kde.kdeconnect");

private:
    void shareWith(const QString &deviceID, const QList<QUrl> &files,
                   std::function<void(std::optional<QString>)> done);

    QDBusConnection m_bus;
};
