// Sharing files through a KDE Connect daemon stand-in on a private session
// bus: its reachable, paired device receives every file's address.
#include "BusServiceThread.h"
#include "AsyncResult.h"
#include "platform/linux/KdeConnectFileSharing.h"

#include <QDBusAbstractAdaptor>
#include <QMutex>

#include <gtest/gtest.h>

namespace {

using Shared = std::optional<QString>;

class FakeDaemon : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kdeconnect.daemon")
public:
    explicit FakeDaemon(QStringList ids) : m_ids(std::move(ids)) {}

    QStringList askedWith()
    {
        QMutexLocker locker(&m_mutex);
        return m_asked;
    }

public Q_SLOTS:
    QStringList devices(bool onlyReachable, bool onlyPaired)
    {
        QMutexLocker locker(&m_mutex);
        m_asked.append(QStringLiteral("%1,%2").arg(onlyReachable).arg(onlyPaired));
        return m_ids;
    }

private:
    QStringList m_ids;
    QMutex m_mutex;
    QStringList m_asked;
};

class FakeDevice : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kdeconnect.device")
    Q_PROPERTY(QString name READ name)
public:
    QString name() const { return QStringLiteral("Pixel 7"); }
};

class FakeShare : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kdeconnect.device.share")
public:
    QStringList received()
    {
        QMutexLocker locker(&m_mutex);
        return m_urls;
    }

public Q_SLOTS:
    void shareUrl(const QString &url)
    {
        QMutexLocker locker(&m_mutex);
        m_urls.append(url);
    }

private:
    QMutex m_mutex;
    QStringList m_urls;
};

struct Daemon
{
    Daemon(BusServiceThread &services, const QStringList &ids)
    {
        QDBusConnection bus = services.connect({KdeConnectFileSharing::serviceName});
        daemon = services.serve(bus, QStringLiteral("/modules/kdeconnect"), std::make_unique<FakeDaemon>(ids));
        services.serve(bus, QStringLiteral("/modules/kdeconnect/devices/a1b2_c3"), std::make_unique<FakeDevice>());
        share = services.serve(bus, QStringLiteral("/modules/kdeconnect/devices/a1b2_c3/share"),
                               std::make_unique<FakeShare>());
    }
    FakeDaemon *daemon;
    FakeShare *share;
};

Shared share(KdeConnectFileSharing &sharing, const QList<QUrl> &files)
{
    AsyncResult<Shared> result;
    sharing.shareFiles(files, result.callback());
    return result.wait().value_or(Shared(QStringLiteral("no answer")));
}

const QList<QUrl> files{QUrl::fromLocalFile(QStringLiteral("/home/u/Report 1.pdf")),
                        QUrl::fromLocalFile(QStringLiteral("/home/u/photo.jpg"))};

TEST(KdeConnectFileSharingTest, WithoutTheDaemonThereIsNoSharingService)
{
    KdeConnectFileSharing sharing;
    EXPECT_EQ(share(sharing, files), std::nullopt);
}

TEST(KdeConnectFileSharingTest, TheFirstReachablePairedDeviceReceivesEveryFile)
{
    BusServiceThread services;
    // An identifier that is no plain path element is passed over.
    Daemon fake(services, {QStringLiteral("../evil"), QStringLiteral("a1b2_c3")});
    KdeConnectFileSharing sharing;
    EXPECT_EQ(share(sharing, files), Shared(QStringLiteral("Pixel 7")));
    EXPECT_EQ(fake.daemon->askedWith(), QStringList{QStringLiteral("1,1")});
    EXPECT_EQ(fake.share->received(), (QStringList{QStringLiteral("file:///home/u/Report%201.pdf"),
                                                   QStringLiteral("file:///home/u/photo.jpg")}));
}

TEST(KdeConnectFileSharingTest, NoReachableDeviceMeansNoSharingService)
{
    BusServiceThread services;
    Daemon fake(services, {});
    KdeConnectFileSharing sharing;
    EXPECT_EQ(share(sharing, files), std::nullopt);
    EXPECT_TRUE(fake.share->received().isEmpty());
}

} // namespace

#include "KdeConnectFileSharingTest.moc"
