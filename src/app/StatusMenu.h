#pragma once

#include "StatusMenuAction.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The application's own tray item and its menu: open the rail on a module,
// open settings, check for updates, quit. The menu is built once; which
// choices are enabled is asked again each time it opens. Where the desktop
// has no tray the item is not shown and the application runs on without it.
class StatusMenu : public QObject
{
    Q_OBJECT
public:
    using Trigger = std::function<void(StatusMenuAction)>;
    using Validator = std::function<bool(StatusMenuAction)>;

    StatusMenu(Trigger trigger, Validator validator, QObject *parent = nullptr);
    ~StatusMenu() override;

    QMenu *menu() const { return m_menu.get(); }
    QSystemTrayIcon *trayIcon() const { return m_trayIcon; }
    QAction *action(StatusMenuAction which) const { return m_actions.value(which); }

    // Enables each choice as the validator says; run when the menu opens.
    void validate();

    // The tray picture: the application's status template from the
    // resources, else the drawn three-bar mark, in the given colour.
    static QIcon statusBarIcon(const QColor &color);

private:
    QAction *addItem(const QString &title, StatusMenuAction which, const QString &symbol, const QColor &tint);

    Trigger m_trigger;
    Validator m_validator;
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon *m_trayIcon = nullptr;
    QHash<StatusMenuAction, QAction *> m_actions;
};
