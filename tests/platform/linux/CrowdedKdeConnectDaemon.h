#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>

#include <atomic>

// A KDE Connect daemon stand-in whose device list is as long as a careless
// or hostile peer makes it: every device it names is reachable, tells its
// name and takes every file. Served under /modules/kdeconnect with its
// subpaths (BusServiceThread::serve with QDBusConnection::SubPath); it counts
// what it was asked.
class CrowdedKdeConnectDaemon : public QDBusVirtualObject
{
public:
    explicit CrowdedKdeConnectDaemon(int devices)
    {
        m_ids.reserve(devices);
        for (int n = 0; n < devices; ++n)
            m_ids.append(QStringLiteral("device_%1").arg(n, 6, 10, QLatin1Char('0')));
    }

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        ++calls;
        const QString member = message.member();
        if (member == u"devices") {
            connection.send(message.createReply(QVariant(m_ids)));
        } else if (member == u"Get") {
            ++nameCalls;
            const QString id = message.path().section(u'/', -1);
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(QString(u"Phone " + id)))));
        } else if (member == u"shareUrl") {
            ++sharedFiles;
            connection.send(message.createReply());
        } else {
            connection.send(message.createErrorReply(QDBusError::UnknownMethod, member));
        }
        return true;
    }

    std::atomic_int calls = 0;
    std::atomic_int nameCalls = 0;
    std::atomic_int sharedFiles = 0;

private:
    QStringList m_ids;
};
