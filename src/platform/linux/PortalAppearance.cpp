#include "PortalAppearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
const QString reducedMotionKey = QStringLiteral("reduced-motion");

// Read() answers with the value wrapped once more than the signal does.
QVariant unwrap(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

PortalAppearance::PortalAppearance(QObject *parent) : SystemAppearance(parent)
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed without naming the portal: named, the bus library would
    // ask the bus for its owner and wait for the answer, at start. Only the
    // owner is listened to all the same: the one that answers the reads,
    // and whoever takes the name later.
    auto *owners = new QDBusServiceWatcher(portalService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owners, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &owner) { m_portalOwner = owner; });
    bus.connect(QString(), portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QDBusMessage)));

    read(colorSchemeKey);
    read(reducedMotionKey);
}

void PortalAppearance::read(const QString &key)
{
    QDBusMessage message = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                          QStringLiteral("Read"));
    message << appearanceGroup << key;
    // Asked without waiting: start-up never stalls on a slow portal, and
    // until it answers the palette decides.
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, key](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QVariant> reply = *call;
        if (reply.isError())
            return;
        m_portalOwner = reply.reply().service();
        if (key == colorSchemeKey)
            apply(reply.value());
        else
            applyReducedMotion(reply.value());
    });
}

std::optional<bool> PortalAppearance::darkFromPortalValue(uint value)
{
    switch (value) {
    case 1: return true;
    case 2: return false;
    default: return std::nullopt;
    }
}

bool PortalAppearance::prefersDark() const
{
    if (m_portalPrefersDark)
        return *m_portalPrefersDark;
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void PortalAppearance::settingChanged(const QDBusMessage &message)
{
    if (m_portalOwner.isEmpty() || message.service() != m_portalOwner)
        return;
    const QVariantList arguments = message.arguments();
    if (arguments.size() != 3 || arguments[0].toString() != appearanceGroup)
        return;
    if (arguments[1].toString() == colorSchemeKey)
        apply(arguments[2]);
    else if (arguments[1].toString() == reducedMotionKey)
        applyReducedMotion(arguments[2]);
}

void PortalAppearance::apply(const QVariant &value)
{
    const QVariant plain = unwrap(value);
    bool ok = false;
    const uint number = plain.toUInt(&ok);
    const std::optional<bool> dark = ok ? darkFromPortalValue(number) : std::nullopt;
    const bool before = prefersDark();
    m_portalPrefersDark = dark;
    if (prefersDark() != before)
        Q_EMIT changed();
}

void PortalAppearance::applyReducedMotion(const QVariant &value)
{
    bool ok = false;
    const uint number = unwrap(value).toUInt(&ok);
    const bool reduced = ok && reducedMotionFromPortalValue(number);
    if (reduced == m_reducedMotion)
        return;
    m_reducedMotion = reduced;
    Q_EMIT changed();
}

bool PortalAppearance::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange
        && !m_portalPrefersDark)
        Q_EMIT changed();
    return SystemAppearance::eventFilter(watched, event);
}
