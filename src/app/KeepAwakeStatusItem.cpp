#include "KeepAwakeStatusItem.h"

#include "core/L10n.h"
#include "base/Clock.h"
#include "services/KeepAwakeManager.h"
#include "theme/SymbolImage.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPalette>
#include <QSystemTrayIcon>

using namespace std::chrono_literals;

namespace {

QString localized(const QString &english)
{
    return L10n::text(english, english);
}

} // namespace

KeepAwakeStatusItem::KeepAwakeStatusItem(KeepAwakeManager &manager, Clock &clock, Trigger trigger,
                                         Validator validator, QObject *parent)
    : QObject(parent)
    , m_manager(&manager)
    , m_clock(clock)
    , m_trigger(std::move(trigger))
    , m_validator(std::move(validator))
    , m_menu(std::make_unique<QMenu>())
{
    m_header = m_menu->addAction(localized(QStringLiteral("Awake")));
    m_header->setEnabled(false);
    m_timeLine = m_menu->addAction(QStringLiteral("Ready"));
    m_timeLine->setEnabled(false);
    m_menu->addSeparator();
    addItem(L10n::text(QStringLiteral("awake.stop"), QStringLiteral("Stop")), StatusMenuAction::stopAwake,
            QStringLiteral("stop.fill"));
    addItem(localized(QStringLiteral("Renew")), StatusMenuAction::renewAwake, QStringLiteral("arrow.clockwise"));
    m_menu->addSeparator();
    addItem(localized(QStringLiteral("Open Awake...")), StatusMenuAction::openAwake, QStringLiteral("eye"));

    connect(m_menu.get(), &QMenu::aboutToShow, this, &KeepAwakeStatusItem::menuWillOpen);
    connect(m_menu.get(), &QMenu::aboutToHide, this, &KeepAwakeStatusItem::menuDidClose);

    m_trayIcon = new QSystemTrayIcon(this);
    m_trayIcon->setContextMenu(m_menu.get());
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            m_menu->popup(QCursor::pos());
    });

    update();
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_trayIcon->show();

    // Queued: the handler runs on a later pass of the event loop and reads
    // whatever the manager holds by then.
    m_subscription = connect(m_manager, &KeepAwakeManager::sessionChanged, this, &KeepAwakeStatusItem::update,
                             Qt::QueuedConnection);
}

KeepAwakeStatusItem::~KeepAwakeStatusItem()
{
    detach();
    if (m_trayIcon)
        m_trayIcon->setContextMenu(nullptr);
}

QAction *KeepAwakeStatusItem::addItem(const QString &title, StatusMenuAction which, const QString &symbol)
{
    QAction *item = m_menu->addAction(title);
    item->setIcon(SymbolImage::icon(symbol, m_menu->palette().color(QPalette::WindowText)));
    connect(item, &QAction::triggered, this, [this, which] {
        if (m_trigger)
            m_trigger(which);
    });
    m_actions.insert(which, item);
    return item;
}

QString KeepAwakeStatusItem::symbolFor(bool active)
{
    return active ? QStringLiteral("eye.fill") : QStringLiteral("eye");
}

QString KeepAwakeStatusItem::toolTipFor(const std::optional<KeepAwakeSession> &session, const QDateTime &now)
{
    if (!session)
        return QStringLiteral("Awake");
    return u"Awake \u00B7 " + session->countdownText(now) + u" remaining";
}

QString KeepAwakeStatusItem::timeLineFor(const std::optional<KeepAwakeSession> &session, const QDateTime &now)
{
    if (!session)
        return localized(QStringLiteral("Ready"));
    return L10n::format(QStringLiteral("awake.remaining"), QStringLiteral("%@ remaining"),
                        {session->countdownText(now)});
}

void KeepAwakeStatusItem::update()
{
    if (!m_manager)
        return;
    const QDateTime now = m_clock.now();
    m_symbolName = symbolFor(m_manager->isActive());
    if (m_trayIcon) {
        m_trayIcon->setIcon(SymbolImage::icon(m_symbolName, QGuiApplication::palette().color(QPalette::WindowText)));
        m_trayIcon->setToolTip(toolTipFor(m_manager->session(), now));
    }
    updateMenuTime();
}

void KeepAwakeStatusItem::updateMenuTime()
{
    if (!m_timeLine || !m_manager)
        return;
    m_timeLine->setText(timeLineFor(m_manager->session(), m_clock.now()));
}

void KeepAwakeStatusItem::menuWillOpen()
{
    for (auto entry = m_actions.cbegin(); entry != m_actions.cend(); ++entry)
        entry.value()->setEnabled(m_validator && m_validator(entry.key()));
    updateMenuTime();
    m_menuTimer = m_clock.every(1s, [this] { updateMenuTime(); });
}

void KeepAwakeStatusItem::menuDidClose()
{
    m_menuTimer.cancel();
}

void KeepAwakeStatusItem::detach()
{
    m_menuTimer.cancel();
    disconnect(m_subscription);
    m_manager = nullptr;
}
