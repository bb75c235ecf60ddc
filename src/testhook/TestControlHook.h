#pragma once

#include "EventLoopWatchdog.h"
#include "TestHookHost.h"

#include <QJsonObject>
#include <QObject>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QWidget;

// Lets a test drive the running program from outside: it answers one line
// of JSON per request on a local socket. Built into test builds only, and
// only listening when the environment names a socket.
//
// Requests ({"cmd": ...}):
//   tree                          visible windows (each with its role:
//                                 settings, tour, rail or none) and their
//                                 visible widgets
//   layout                        a signature of where everything shows,
//                                 equal while nothing moves
//                                 (the controls that end the program
//                                 marked "quits")
//   state                         rail, windows, language and look
//   hotZone                       where the pointer opens the rail now: the
//                                 rectangle the hover tracking tests (Qt
//                                 coordinates), the panel, the rail's edge,
//                                 position and size, and whether the zone
//                                 opens it at the moment
//   openModule {module}           expands the rail on that module's card
//   collapse                      hides the rail to its edge
//   holdFiles {paths}             adds the files to the File Tray
//   raiseAlert {module, title?}   raises the edge alert of focus,
//                                 calendar (an event five minutes ahead,
//                                 titled as given) or reminders (one due
//                                 now), as if its time had come
//   dismissAlerts                 closes the edge alerts that show
//   copyText {text}               puts the text on the clipboard, as the
//                                 program's own copy does
//   quit                          quits as the program's menu does
//   openSettings {page?}          settings window, on a page when given
//   chooseTrayItem {text}         the tray menu item of that text, as clicked
//   closeSettings / closeTour
//   openTour {page?}              first-run tour, on a page (0-based)
//   setRail {edge?, position?, size?}
//                                 the rail's edge, vertical position and
//                                 size, as the settings set them
//   setLanguage {language}        english, arabic or system
//   setLook {look}                light, dark or system
//   watchdog {reset?, samples?}   event-loop lateness since start or reset;
//                                 with samples, every tick's lateness too
//   ping
// Every answer carries "ok"; a refused request also "error".
class TestControlHook : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *environmentVariable = "AMVO_TEST_HOOK";

    // None when the variable is unset or the socket cannot be made.
    static std::unique_ptr<TestControlHook> fromEnvironment(TestHookHost &host);

    TestControlHook(TestHookHost &host, QObject *parent = nullptr);
    ~TestControlHook() override;

    bool listen(const QString &socketPath);
    QJsonObject answer(const QJsonObject &request);
    EventLoopWatchdog &watchdog() { return m_watchdog; }

private:
    void serve(QLocalSocket *socket);
    QJsonObject stateAnswer() const;
    QString roleOf(QWidget *window) const;
    bool quits(const QObject *control) const;
    QJsonObject hotZoneAnswer() const;
    QJsonObject openModule(const QJsonObject &request);
    QJsonObject raiseAlert(const QJsonObject &request);
    QJsonObject openSettings(const QJsonObject &request);
    QJsonObject chooseTrayItem(const QJsonObject &request);
    QJsonObject openTour(const QJsonObject &request);
    QJsonObject setPreference(const QString &key, const QString &raw, bool known);
    QJsonObject setRail(const QJsonObject &request);
    QJsonObject watchdogAnswer(const QJsonObject &request);

    TestHookHost &m_host;
    QLocalServer *m_server = nullptr;
    EventLoopWatchdog m_watchdog;
};
