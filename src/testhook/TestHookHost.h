#pragma once

#include <QRectF>

#include <optional>

class AppState;
class QObject;
class QPointF;
class QWidget;

// What the test hook needs of the running program, handed to it by the
// program itself, so the hook knows nothing of how the program is put
// together.
class QMenu;

class TestHookHost
{
public:
    virtual ~TestHookHost() = default;

    // None until the program has started.
    virtual AppState *state() const = 0;
    // None while the window has never been shown.
    virtual QWidget *settingsWindow() const = 0;
    virtual QWidget *onboardingWindow() const = 0;
    virtual void showSettingsWindow() = 0;
    virtual void showOnboardingWindow() = 0;
    // As the tray menu does before it opens a module: the rail windows come
    // to the front and stay up until the pointer arrives.
    virtual void holdRailOpenForMenu() = 0;

    // The tray menu's quit item; none without a tray.
    virtual const QObject *trayQuitAction() const = 0;
    // The tray menu; none without a tray.
    virtual QMenu *trayMenu() const = 0;

    // The rail panel the hover tracking would weigh a pointer at this
    // desktop point against, as that tracking sees it.
    struct RailTarget
    {
        QRectF frame;   // desktop coordinates
        QRectF hotZone; // desktop coordinates
        bool expanded = false;
        bool dockRevealed = false;
        bool edgeNotification = false;
    };
    virtual std::optional<RailTarget> railTargetAt(const QPointF &desktopPoint) const = 0;
};
