#pragma once

#include "StatusMenuAction.h"
#include "base/ScheduledWork.h"
#include "services/KeepAwakeSession.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class KeepAwakeManager;
class QAction;
class QMenu;
class QSystemTrayIcon;

// The Keep Awake tray item: an open or closed eye that follows the Keep
// Awake session live, with a menu to stop, renew or open it. While the menu
// is open its time line counts down once a second.
class KeepAwakeStatusItem : public QObject
{
    Q_OBJECT
public:
    using Trigger = std::function<void(StatusMenuAction)>;
    using Validator = std::function<bool(StatusMenuAction)>;

    KeepAwakeStatusItem(KeepAwakeManager &manager, Clock &clock, Trigger trigger, Validator validator,
                        QObject *parent = nullptr);
    ~KeepAwakeStatusItem() override;

    QMenu *menu() const { return m_menu.get(); }
    QSystemTrayIcon *trayIcon() const { return m_trayIcon; }
    QAction *header() const { return m_header; }
    QAction *timeLine() const { return m_timeLine; }
    QAction *action(StatusMenuAction which) const { return m_actions.value(which); }
    // The symbol the item shows right now.
    const QString &symbolName() const { return m_symbolName; }
    bool isMenuTimerRunning() const { return m_menuTimer.isPending(); }

    // Symbol, tool tip and time line from the manager's current state.
    void update();
    // The time line alone.
    void updateMenuTime();

    // The menu opened or closed: the time line counts down only meanwhile.
    void menuWillOpen();
    void menuDidClose();

    // Termination: the menu timer stops and session changes no longer reach
    // the item.
    void detach();

    // The texts and symbol for a session (or none) at a moment.
    static QString symbolFor(bool active);
    static QString toolTipFor(const std::optional<KeepAwakeSession> &session, const QDateTime &now);
    static QString timeLineFor(const std::optional<KeepAwakeSession> &session, const QDateTime &now);

private:
    QAction *addItem(const QString &title, StatusMenuAction which, const QString &symbol);

    KeepAwakeManager *m_manager;
    Clock &m_clock;
    Trigger m_trigger;
    Validator m_validator;
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon *m_trayIcon = nullptr;
    QAction *m_header = nullptr;
    QAction *m_timeLine = nullptr;
    QHash<StatusMenuAction, QAction *> m_actions;
    QString m_symbolName;
    QMetaObject::Connection m_subscription;
    ScheduledWork m_menuTimer;
};
