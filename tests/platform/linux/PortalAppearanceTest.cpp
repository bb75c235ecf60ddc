#include "Slowdown.h"
#include "platform/linux/PortalAppearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Runs the event loop until the condition holds, or gives up.
bool waitUntil(const std::function<bool()> &condition, int milliseconds = 5000)
{
    const QDeadlineTimer deadline(scaledMs(milliseconds));
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// The desktop portal's settings as a desktop publishes them.
class FakePortalSettings : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // A connection of its own, as the portal is another process: messages
    // between it and the code under test pass through the bus.
    static QDBusConnection connection()
    {
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal"));
    }

    uint colorScheme = 0;
    uint reducedMotion = 0;

public Q_SLOTS:
    QDBusVariant Read(const QString &group, const QString &key)
    {
        if (group != u"org.freedesktop.appearance" || (key != u"color-scheme" && key != u"reduced-motion"))
            return QDBusVariant(QVariant());
        const uint value = key == u"color-scheme" ? colorScheme : reducedMotion;
        // Read wraps the value in one variant more than the signal does.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(value))));
    }

public:
    void change(uint value, const QString &key = QStringLiteral("color-scheme"))
    {
        (key == u"color-scheme" ? colorScheme : reducedMotion) = value;
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << key
               << QVariant::fromValue(QDBusVariant(QVariant::fromValue(value)));
        connection().send(signal);
    }
};

TEST(PortalAppearanceTest, DarkOnlyForThePortalsDarkValue)
{
    EXPECT_EQ(PortalAppearance::darkFromPortalValue(1), std::optional(true));
    EXPECT_EQ(PortalAppearance::darkFromPortalValue(2), std::optional(false));
    EXPECT_EQ(PortalAppearance::darkFromPortalValue(0), std::nullopt);
    EXPECT_EQ(PortalAppearance::darkFromPortalValue(7), std::nullopt);
}

TEST(PortalAppearanceTest, FollowsThePortalLiveAndThePaletteWithoutIt)
{
    {
        // No portal on the bus: the light offscreen palette decides.
        PortalAppearance appearance;
        EXPECT_FALSE(appearance.prefersDark());
    }

    QDBusConnection bus = FakePortalSettings::connection();
    ASSERT_TRUE(bus.isConnected());
    FakePortalSettings portal;
    portal.colorScheme = 1;
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                   QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    PortalAppearance appearance;
    EXPECT_TRUE(waitUntil([&] { return appearance.prefersDark(); }));

    int changes = 0;
    QObject::connect(&appearance, &SystemAppearance::changed, [&] { ++changes; });
    // Another client cannot speak for the portal. Its signal reaches the
    // bus before the portal's next one: its call to the bus is answered only
    // once the bus has passed the signal on.
    QDBusConnection impostor = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("impostor"));
    QDBusMessage spoofed = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                      QStringLiteral("org.freedesktop.portal.Settings"),
                                                      QStringLiteral("SettingChanged"));
    spoofed << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
            << QVariant::fromValue(QDBusVariant(QVariant::fromValue(2u)));
    ASSERT_TRUE(impostor.send(spoofed));
    impostor.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                 QStringLiteral("/org/freedesktop/DBus"),
                                                 QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    portal.change(1, QStringLiteral("reduced-motion"));
    EXPECT_TRUE(waitUntil([&] { return appearance.prefersReducedMotion(); }));
    EXPECT_TRUE(appearance.prefersDark());
    QDBusConnection::disconnectFromBus(QStringLiteral("impostor"));

    changes = 0;
    portal.change(2);
    EXPECT_TRUE(waitUntil([&] { return changes == 1; }));
    EXPECT_FALSE(appearance.prefersDark());

    bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
}

TEST(PortalAppearanceTest, FollowsThePortalsReducedMotionLive)
{
    {
        PortalAppearance appearance;
        EXPECT_FALSE(appearance.prefersReducedMotion());
    }

    QDBusConnection bus = FakePortalSettings::connection();
    ASSERT_TRUE(bus.isConnected());
    FakePortalSettings portal;
    portal.reducedMotion = 1;
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                   QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    PortalAppearance appearance;
    EXPECT_TRUE(waitUntil([&] { return appearance.prefersReducedMotion(); }));
    EXPECT_FALSE(appearance.prefersDark());

    int changes = 0;
    QObject::connect(&appearance, &SystemAppearance::changed, [&] { ++changes; });
    portal.change(0, QStringLiteral("reduced-motion"));
    EXPECT_TRUE(waitUntil([&] { return changes == 1; }));
    EXPECT_FALSE(appearance.prefersReducedMotion());

    bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
}

} // namespace

#include "PortalAppearanceTest.moc"
