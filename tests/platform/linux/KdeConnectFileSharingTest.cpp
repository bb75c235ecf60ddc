// Sharing files through a KDE Connect daemon stand-in on a private session
// bus: its reachable, paired devices are listed by name, and the chosen one
// receives every file's address.
#include "BusServiceThread.h"
#include "AsyncResult.h"
#include "CrowdedKdeConnectDaemon.h"
#include "Slowdown.h"
#include "WaitFor.h"
#include "platform/linux/KdeConnectFileSharing.h"
#include "platform/linux/PeerAnswer.h"

#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QMutex>

#include <gtest/gtest.h>

namespace {

// The adapter's own limit for a call, stretched as the suite's waits are: a
// crowded daemon on a busy machine answers late, but answers.
int callLimitMs()
{
    return scaledMs(KdeConnectFileSharing::defaultCallTimeoutMs);
}


// Hands out a fixed device list and notes how it was asked. The class info matters: without it Qt
// would derive an interface name from the class, and calls to KDE Connect's interface would find
// no slot.
class FakeDaemon : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kdeconnect.daemon")
public:
    explicit FakeDaemon(QStringList ids) : m_ids(std::move(ids)) {}

    // The test reads while the slot may run on the service's thread, so both take the lock; the
    // copy is made before it is released.
    QStringList askedWith()
    {
        QMutexLocker locker(&m_mutex);
        return m_asked;
    }

public Q_SLOTS:
    QStringList devices(bool onlyReachable, bool onlyPaired)
    {
        QMutexLocker locker(&m_mutex);
        // The flags are written as digits, so a call with both set is noted as 1,1.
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

// QDBusContext gives the slot access to the call being handled, which it needs to answer with an
// error.
class FakeShare : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kdeconnect.device.share")
public:
    // Atomic because the test sets it while the slot reads it on another thread.
    std::atomic_bool refuses = false;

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
        // The address is noted before the refusal, and the error goes out in place of the normal
        // empty reply.
        if (refuses)
            sendErrorReply(QDBusError::Failed, QStringLiteral("device went away"));
    }

private:
    QMutex m_mutex;
    QStringList m_urls;
};

// Puts a daemon with one full device on the bus. Only a1b2_c3 has objects behind it, whatever
// identifiers the list names. The objects are handed over to services and the two pointers merely
// borrowed, so services has to outlive their use.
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

// Asks for the devices and waits. The count of zero right after the call holds the adapter to
// answering later, not inside the call. A missing answer becomes a made-up device, so it cannot
// pass for an empty list.
QList<SharingDevice> devices(KdeConnectFileSharing &sharing)
{
    AsyncResult<QList<SharingDevice>> result;
    sharing.devices(result.callback());
    EXPECT_EQ(result.calls(), 0);
    return result.wait().value_or(QList<SharingDevice>{{u"no answer"_qs, u"no answer"_qs}});
}

// An empty result means that no answer came; it equals neither true nor false, so the comparisons
// in the tests fail on it.
std::optional<bool> share(KdeConnectFileSharing &sharing, const QString &device, const QList<QUrl> &files)
{
    AsyncResult<bool> result;
    sharing.shareFiles(device, files, result.callback());
    EXPECT_EQ(result.calls(), 0);
    return result.wait();
}

// The space in the first name shows whether the address is sent percent-encoded.
const QList<QUrl> files{QUrl::fromLocalFile(QStringLiteral("/home/u/Report 1.pdf")),
                        QUrl::fromLocalFile(QStringLiteral("/home/u/photo.jpg"))};

// Nobody owns the service name here: the list is empty and the share fails, but both are still
// answered.
TEST(KdeConnectFileSharingTest, WithoutTheDaemonThereIsNoDevice)
{
    KdeConnectFileSharing sharing(QDBusConnection::sessionBus(), callLimitMs());
    EXPECT_TRUE(devices(sharing).isEmpty());
    EXPECT_EQ(share(sharing, u"a1b2_c3"_qs, files), false);
}

TEST(KdeConnectFileSharingTest, ReachablePairedDevicesAreListedByNameAndTheChosenOneReceivesEveryFile)
{
    BusServiceThread services;
    // An identifier that is no plain path element, or longer than any
    // identifier, is passed over; a device that does not tell its name goes
    // by its identifier.
    Daemon fake(services, {QStringLiteral("../evil"), QStringLiteral("a1b2_c3"), QString(100000, u'a'),
                           QStringLiteral("nameless_9")});
    KdeConnectFileSharing sharing(QDBusConnection::sessionBus(), callLimitMs());
    // Two of four identifiers remain. nameless_9 has no object at its path, so asking for its name
    // fails and its identifier stands in.
    EXPECT_EQ(devices(sharing), (QList<SharingDevice>{{u"a1b2_c3"_qs, u"Pixel 7"_qs}, {u"nameless_9"_qs, u"nameless_9"_qs}}));
    // One call, with both the reachable and the paired flag set: the filtering is left to the
    // daemon.
    EXPECT_EQ(fake.daemon->askedWith(), QStringList{QStringLiteral("1,1")});

    EXPECT_EQ(share(sharing, u"a1b2_c3"_qs, files), true);
    // One call for each file, in the order given; the space arrives as %20.
    EXPECT_EQ(fake.share->received(), (QStringList{QStringLiteral("file:///home/u/Report%201.pdf"),
                                                   QStringLiteral("file:///home/u/photo.jpg")}));
    // Never an object path built from anything else.
    EXPECT_EQ(share(sharing, u"../evil"_qs, files), false);
}

TEST(KdeConnectFileSharingTest, ADaemonNamingAHugeCrowdOfDevicesIsAskedAboutTheFirstOnesOnly)
{
    BusServiceThread services;
    CrowdedKdeConnectDaemon *crowd = services.serveVirtually(services.connect({KdeConnectFileSharing::serviceName}),
                                                             QStringLiteral("/modules/kdeconnect"),
                                                             std::make_unique<CrowdedKdeConnectDaemon>(200000));
    KdeConnectFileSharing sharing(QDBusConnection::sessionBus(), callLimitMs());
    const QList<SharingDevice> listed = devices(sharing);
    ASSERT_EQ(listed.size(), PeerAnswer::listEntries);
    EXPECT_EQ(listed.first(), (SharingDevice{u"device_000000"_qs, u"Phone device_000000"_qs}));
    EXPECT_EQ(listed.last().id, u"device_000063"_qs);
    // The list, then one name for each device kept: no more.
    EXPECT_EQ(crowd->nameCalls.load(), PeerAnswer::listEntries);
    // The last device kept is number 63, counted from 0, so 64 are kept and 65 calls made out of a
    // possible 200001.
    EXPECT_EQ(crowd->calls.load(), PeerAnswer::listEntries + 1);

    // The last device kept must be as usable as the first; each file counts as one share.
    EXPECT_EQ(share(sharing, listed.last().id, files), true);
    EXPECT_EQ(crowd->sharedFiles.load(), files.size());
}

TEST(KdeConnectFileSharingTest, AShareTheDeviceRefusesIsAFailure)
{
    BusServiceThread services;
    Daemon fake(services, {QStringLiteral("a1b2_c3")});
    // Set before the share starts, so both files are refused.
    fake.share->refuses = true;
    KdeConnectFileSharing sharing(QDBusConnection::sessionBus(), callLimitMs());
    EXPECT_EQ(share(sharing, u"a1b2_c3"_qs, files), false);
    // A device that went away (no share object at all) likewise.
    EXPECT_EQ(share(sharing, u"gone_1"_qs, files), false);
}

TEST(KdeConnectFileSharingTest, NoReachableDeviceMeansNoSharingService)
{
    BusServiceThread services;
    // The list is empty although a device and its share object exist on the bus; the adapter goes
    // by the list alone.
    Daemon fake(services, {});
    KdeConnectFileSharing sharing(QDBusConnection::sessionBus(), callLimitMs());
    EXPECT_TRUE(devices(sharing).isEmpty());
    EXPECT_TRUE(fake.share->received().isEmpty());
}

TEST(KdeConnectFileSharingTest, ADaemonThatNeverAnswersCountsAsAbsentOnceTheCallsRunOut)
{
    BusServiceThread services;
    SilentBusObject *silent = services.serveSilently(services.connect({KdeConnectFileSharing::serviceName}));
    // A short limit, since each call here has to run out before its answer is given.
    KdeConnectFileSharing sharing(QDBusConnection::sessionBus(), 300);
    EXPECT_TRUE(devices(sharing).isEmpty());
    EXPECT_EQ(share(sharing, u"a1b2_c3"_qs, files), false);
    // One call for the list and one for each of the two files.
    EXPECT_EQ(silent->calls.load(), 3);
}

TEST(KdeConnectFileSharingTest, AnswersStillOutWhenTheAdapterGoesAreNeverDelivered)
{
    BusServiceThread services;
    services.serveSilently(services.connect({KdeConnectFileSharing::serviceName}));
    // Held by pointer so that it can be destroyed while its calls are still open.
    auto sharing = std::make_unique<KdeConnectFileSharing>(QDBusConnection::sessionBus(), 200);
    int answers = 0;
    sharing->devices([&answers](QList<SharingDevice>) { ++answers; });
    sharing->shareFiles(u"a1b2_c3"_qs, files, [&answers](bool) { ++answers; });
    sharing.reset();
    // Well past the calls' time limit: nothing may arrive.
    waitFor([] { return false; }, 800);
    // Both callbacks refer to a local of this test; running one after its owner is gone would be
    // the mistake caught here.
    EXPECT_EQ(answers, 0);
}

} // namespace

#include "KdeConnectFileSharingTest.moc"
