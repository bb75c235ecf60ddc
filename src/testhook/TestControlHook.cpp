/*
 * Turns lines of JSON from a local socket into calls on the running program and writes one line
 * back for each. fromEnvironment creates the hook and opens the socket, serve splits each
 * connection into requests, and answer picks the branch or helper for the command. The helpers
 * reach the program through the host and ask it for the state and the windows on each request,
 * since these can be null. Requests are handled in the same event loop that the watchdog measures,
 * so slow ones show up in its figures.
 */
#include "TestControlHook.h"

#include "WidgetTree.h"
#include "core/AppLanguage.h"
#include "base/Clock.h"
#include "core/ActiveReminderAlert.h"
#include "core/CalendarEvent.h"
#include "core/RailEnums.h"
#include "base/Preferences.h"
#include "platform/Clipboard.h"
#include "platform/Screens.h"
#include "settings/OnboardingView.h"
#include "settings/SettingsView.h"
#include "state/AppState.h"
#include "theme/TovikAppearanceMode.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QMenu>
#include <QLocalSocket>

namespace {

QJsonObject refused(const QString &why)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), why}};
}

// Adds "ok" last, so it replaces any field of that name the caller passed in.
QJsonObject done(QJsonObject fields = {})
{
    fields.insert(QStringLiteral("ok"), true);
    return fields;
}

// Position and then size, not two corners.
QJsonArray rectArray(const QRectF &rect)
{
    return QJsonArray{rect.x(), rect.y(), rect.width(), rect.height()};
}

} // namespace

// An empty variable counts as unset. A socket that cannot be opened only logs a warning, and the
// program runs on without the hook. The host is kept by reference and must outlive the hook.
std::unique_ptr<TestControlHook> TestControlHook::fromEnvironment(TestHookHost &host)
{
    const QString path = qEnvironmentVariable(environmentVariable);
    if (path.isEmpty())
        return nullptr;
    auto hook = std::make_unique<TestControlHook>(host);
    if (!hook->listen(path)) {
        qWarning("test hook: cannot listen at %s", qPrintable(path));
        return nullptr;
    }
    return hook;
}

TestControlHook::TestControlHook(TestHookHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
    // Measuring begins at construction, before any client connects, so the first figures include
    // the program's start unless a watchdog request has reset them.
    m_watchdog.start();
}

TestControlHook::~TestControlHook() = default;

bool TestControlHook::listen(const QString &socketPath)
{
    // On Unix, a socket file left behind by a run that crashed would make listen fail, so it is
    // removed first.
    QLocalServer::removeServer(socketPath);
    m_server = new QLocalServer(this);
    // Has to be set before listen, which applies it when it creates the socket. It limits
    // connections to the user running the program.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // Several clients can be waiting behind one signal, so the queue is emptied until it
        // returns null.
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
    return true;
}

void TestControlHook::serve(QLocalSocket *socket)
{
    // Deleted through the event loop, because the signal comes from inside the socket's own code.
    // The server owns the sockets too, so those still open go when it does.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        // A request may arrive in pieces: a line without its newline stays buffered until the rest
        // comes. Several lines that arrive together are answered in order, and the connection
        // stays open for more.
        while (socket->canReadLine()) {
            QJsonParseError error{};
            const QJsonDocument request = QJsonDocument::fromJson(socket->readLine(), &error);
            // Text that fails to parse gives a document that is no object, so this one test turns
            // away both broken JSON and valid JSON of another kind, such as an array.
            const QJsonObject reply = request.isObject() ? answer(request.object())
                                                         : refused(QStringLiteral("not a JSON object"));
            // Compact output has no line breaks, so the newline added here is the only one and
            // marks the end of the reply.
            socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
            // Sends the reply now instead of on a later pass of the event loop, which may not come
            // after "quit".
            socket->flush();
        }
    });
}

QJsonObject TestControlHook::answer(const QJsonObject &request)
{
    // A missing or non-text "cmd" becomes an empty string, matches no branch and ends in the
    // refusal at the bottom.
    const QString command = request.value(QStringLiteral("cmd")).toString();
    if (command == u"ping")
        return done();
    // The tree walk knows nothing of the host, so the role of a window and the mark on quitting
    // controls are supplied as callbacks.
    if (command == u"tree")
        return done({{QStringLiteral("windows"),
                      WidgetTree::windows([this](QWidget *window) { return roleOf(window); },
                                          [this](const QObject *control) { return quits(control); })}});
    if (command == u"layout")
        return done({{QStringLiteral("signature"), WidgetTree::layoutSignature()}});
    if (command == u"state")
        return stateAnswer();
    if (command == u"hotZone")
        return hotZoneAnswer();
    if (command == u"openModule")
        return openModule(request);
    if (command == u"collapse") {
        // Without a state there is nothing to hide, and the answer is still ok. The close commands
        // treat a missing window the same way, while commands that need a state or a window
        // refuse.
        if (AppState *state = m_host.state())
            state->hideToEdge();
        return done();
    }
    if (command == u"raiseAlert")
        return raiseAlert(request);
    if (command == u"dismissAlerts") {
        // As the user closes them: an alert that shows keeps the rail as it
        // is, so a test that checks the hover first lets them go.
        if (AppState *state = m_host.state()) {
            state->setActiveCalendarAlert(std::nullopt);
            state->setActivePrayerAlert(std::nullopt);
            state->setActiveReminderAlert(std::nullopt);
            state->setPomodoroAlertVisible(false);
        }
        return done();
    }
    if (command == u"holdFiles") {
        AppState *state = m_host.state();
        if (!state)
            return refused(QStringLiteral("not started"));
        // The tray is not saved, so a test hands it its files each run.
        QList<QUrl> urls;
        for (const QJsonValue &path : request.value(QStringLiteral("paths")).toArray())
            urls.append(QUrl::fromLocalFile(path.toString()));
        state->addFileTrayURLs(urls);
        // The size of the whole tray after the call, files held before it included, not the number
        // just added.
        return done({{QStringLiteral("held"), int(state->fileTrayItems().size())}});
    }
    if (command == u"copyText") {
        AppState *state = m_host.state();
        if (!state || !state->ports().clipboard)
            return refused(QStringLiteral("not started"));
        // As a card's copy does: the program takes the clipboard.
        state->ports().clipboard->setText(request.value(QStringLiteral("text")).toString());
        return done();
    }
    if (command == u"quit") {
        // As the tray menu's and the settings' "Quit Amvo" do; the answer
        // goes out before the loop ends.
        QCoreApplication::quit();
        return done();
    }
    if (command == u"openSettings")
        return openSettings(request);
    if (command == u"chooseTrayItem")
        return chooseTrayItem(request);
    if (command == u"closeSettings") {
        if (QWidget *window = m_host.settingsWindow())
            window->close();
        return done();
    }
    if (command == u"openTour")
        return openTour(request);
    if (command == u"closeTour") {
        if (QWidget *window = m_host.onboardingWindow())
            window->close();
        return done();
    }
    if (command == u"setRail")
        return setRail(request);
    if (command == u"setLanguage") {
        const QString raw = request.value(QStringLiteral("language")).toString();
        const std::optional<AppLanguage> language = fromRawValue<AppLanguage>(raw);
        if (!language || !m_host.state())
            return refused(QStringLiteral("unknown language"));
        // The settings window retranslates at once; the rail reads the
        // language when the program starts.
        AppLanguages::save(*language, *m_host.state()->ports().preferences);
        return done({{QStringLiteral("restartRequired"), true}});
    }
    if (command == u"setLook") {
        const QString raw = request.value(QStringLiteral("look")).toString();
        // The enum is parsed only to check the value; the text itself is what gets stored.
        return setPreference(TovikAppearanceModes::settingKey, raw, fromRawValue<TovikAppearanceMode>(raw).has_value());
    }
    if (command == u"watchdog")
        return watchdogAnswer(request);
    return refused(QStringLiteral("unknown command"));
}

// Names the windows a test can address; any other window gets an empty role.
QString TestControlHook::roleOf(QWidget *window) const
{
    if (window == m_host.settingsWindow())
        return QStringLiteral("settings");
    if (window == m_host.onboardingWindow())
        return QStringLiteral("tour");
    // Compared by class name as text, so the compiler will not notice if the panel class is
    // renamed; this string has to follow.
    if (window->inherits("TovikRailPanel"))
        return QStringLiteral("rail");
    return {};
}

// The program's own ways out: the settings' quit button and the tray menu's
// quit item.
bool TestControlHook::quits(const QObject *control) const
{
    // Found by object name, which must stay equal to the one set on the settings button.
    if (control->objectName() == u"general.quit")
        return true;
    const QObject *trayQuit = m_host.trayQuitAction();
    return trayQuit && control == trayQuit;
}

QJsonObject TestControlHook::hotZoneAnswer() const
{
    const AppState *state = m_host.state();
    Screens *screens = state ? state->ports().screens : nullptr;
    if (!state || !screens)
        return refused(QStringLiteral("not started"));
    // Weighed as the next hover update weighs the pointer where it is now.
    const std::optional<TestHookHost::RailTarget> target = m_host.railTargetAt(screens->pointerLocation());
    if (!target)
        return refused(QStringLiteral("no rail panel"));
    // The host gives both rectangles in desktop coordinates. They go through the same conversion,
    // so a test can compare them with each other and with Qt positions.
    const DesktopCoordinates coordinates = screens->coordinates();
    return done({
        {QStringLiteral("hotZone"), rectArray(coordinates.toQt(target->hotZone))},
        {QStringLiteral("panel"), rectArray(coordinates.toQt(target->frame))},
        {QStringLiteral("railEdge"), rawValue(state->railEdge())},
        {QStringLiteral("railVerticalPosition"), rawValue(state->railVerticalPosition())},
        {QStringLiteral("railSize"), rawValue(state->railSize())},
        {QStringLiteral("expanded"), target->expanded},
        {QStringLiteral("dockRevealed"), target->dockRevealed},
        {QStringLiteral("edgeNotification"), target->edgeNotification},
        // The zone opens the rail only while it is closed and shows nothing.
        {QStringLiteral("opens"), !target->expanded && !target->edgeNotification},
    });
}

// Reads without changing anything. settingsPage and tourPage are added only when their window
// exists and contains the view, so a client must expect them to be absent.
QJsonObject TestControlHook::stateAnswer() const
{
    const AppState *state = m_host.state();
    if (!state)
        return refused(QStringLiteral("not started"));
    QJsonArray visible;
    for (RailModule module : state->visibleRailModules())
        visible.append(rawValue(module));
    QJsonObject fields{
        {QStringLiteral("expanded"), state->isExpanded()},
        {QStringLiteral("dockRevealed"), state->isDockRevealed()},
        {QStringLiteral("draggingFromRail"), state->isDraggingFromRail()},
        {QStringLiteral("selectedModule"), rawValue(state->selectedModule())},
        {QStringLiteral("visibleModules"), visible},
        {QStringLiteral("railEdge"), rawValue(state->railEdge())},
        {QStringLiteral("settingsOpen"), m_host.settingsWindow() && m_host.settingsWindow()->isVisible()},
        {QStringLiteral("tourOpen"), m_host.onboardingWindow() && m_host.onboardingWindow()->isVisible()},
        {QStringLiteral("language"), rawValue(AppLanguages::current(state->ports().preferences))},
        {QStringLiteral("look"), rawValue(TovikAppearanceModes::current(state->ports().preferences))},
    };
    // Existing is enough here, while settingsOpen also asks for visibility. A window that was
    // closed but kept can therefore report a page with settingsOpen false.
    if (QWidget *window = m_host.settingsWindow()) {
        if (const auto *view = window->findChild<SettingsView *>())
            fields.insert(QStringLiteral("settingsPage"), rawValue(view->selectedPage()));
    }
    if (QWidget *window = m_host.onboardingWindow()) {
        if (const auto *tour = window->findChild<OnboardingView *>())
            fields.insert(QStringLiteral("tourPage"), tour->selectedIndex());
    }
    return done(fields);
}

// Sets the alert directly on the state, without waiting for a real event or reminder. A name that
// is no module and a module without an alert here are refused with different errors.
QJsonObject TestControlHook::raiseAlert(const QJsonObject &request)
{
    AppState *state = m_host.state();
    const std::optional<RailModule> module =
        fromRawValue<RailModule>(request.value(QStringLiteral("module")).toString());
    if (!state || !module)
        return refused(QStringLiteral("unknown module"));
    // The program's own clock port rather than the system time, so the alert fits whatever time
    // the program goes by.
    const QDateTime now = state->ports().clock->now();
    // The default applies when the title is missing or is not text. The focus alert does not use
    // it.
    const QString title = request.value(QStringLiteral("title")).toString(QStringLiteral("Team stand-up"));
    switch (*module) {
    case RailModule::focus:
        state->setPomodoroAlertVisible(true);
        return done();
    case RailModule::calendar: {
        CalendarEvent event;
        event.id = QStringLiteral("test-hook-event");
        event.title = title;
        // Raised at 09:00, the event runs from 09:05 to 09:20.
        event.startDate = now.addSecs(300);
        event.endDate = event.startDate.addSecs(900);
        state->setActiveCalendarAlert(event);
        return done();
    }
    case RailModule::reminders: {
        ActiveReminderAlert alert;
        alert.reminder.id = QStringLiteral("test-hook-reminder");
        alert.reminder.title = title;
        alert.alertDate = now;
        state->setActiveReminderAlert(alert);
        return done();
    }
    default:
        return refused(QStringLiteral("no alert of that module"));
    }
}

QJsonObject TestControlHook::openModule(const QJsonObject &request)
{
    AppState *state = m_host.state();
    const std::optional<RailModule> module =
        fromRawValue<RailModule>(request.value(QStringLiteral("module")).toString());
    if (!state || !module)
        return refused(QStringLiteral("unknown module"));
    // A hidden module is refused before the rail is touched, so neither the hold nor the expansion
    // happens for it.
    if (!state->visibleRailModules().contains(*module))
        return refused(QStringLiteral("module hidden"));
    // As the tray menu opens a module: held open briefly, so the rail stays
    // up until the pointer arrives.
    m_host.holdRailOpenForMenu();
    state->openModule(*module);
    return done();
}

QJsonObject TestControlHook::openSettings(const QJsonObject &request)
{
    std::optional<TovikSettingsPage> page;
    // The page is checked before the window is shown, so an unknown one opens nothing. Without a
    // page, the window stays on the one it has.
    if (request.contains(QStringLiteral("page"))) {
        page = fromRawValue<TovikSettingsPage>(request.value(QStringLiteral("page")).toString());
        if (!page)
            return refused(QStringLiteral("unknown page"));
    }
    m_host.showSettingsWindow();
    // Asked for only after showing, as the host may have no settings window until then.
    QWidget *window = m_host.settingsWindow();
    auto *view = window ? window->findChild<SettingsView *>() : nullptr;
    if (!view)
        return refused(QStringLiteral("no settings window"));
    if (page)
        view->setSelectedPage(*page);
    return done();
}

QJsonObject TestControlHook::chooseTrayItem(const QJsonObject &request)
{
    // As a click on the item: the menu is validated as it opens first.
    QMenu *menu = m_host.trayMenu();
    if (!menu)
        return refused(QStringLiteral("no tray menu"));
    // Emitted by hand because the menu never pops up here. Whatever updates the items on this
    // signal has to run before their text and enabled state are read.
    Q_EMIT menu->aboutToShow();
    const QString text = request.value(QStringLiteral("text")).toString();
    // Looks at the menu's own actions, not inside submenus. The whole text must match, in the
    // language shown and with any mnemonic ampersand. The first match decides, even if it is
    // disabled and a later item has the same text.
    for (QAction *action : menu->actions()) {
        if (action->text() != text)
            continue;
        // Triggering a disabled action does nothing, so without this test the reply would be ok
        // though nothing had run.
        if (!action->isEnabled())
            return refused(QStringLiteral("item disabled"));
        action->trigger();
        return done();
    }
    return refused(QStringLiteral("no such item"));
}

// Unlike openSettings, this shows the window before checking the page, since the number of pages
// comes from the tour itself. A refused page therefore leaves the tour open.
QJsonObject TestControlHook::openTour(const QJsonObject &request)
{
    m_host.showOnboardingWindow();
    QWidget *window = m_host.onboardingWindow();
    auto *tour = window ? window->findChild<OnboardingView *>() : nullptr;
    if (!tour)
        return refused(QStringLiteral("no tour window"));
    if (request.contains(QStringLiteral("page"))) {
        // Anything that is not a whole number becomes -1 and is refused by the range check.
        const int page = request.value(QStringLiteral("page")).toInt(-1);
        if (page < 0 || page >= tour->pages().size())
            return refused(QStringLiteral("no such page"));
        // Walks there with the tour's own steps instead of jumping: from page 0 to page 2 it goes
        // forward twice. At most one of the two loops runs, and each relies on a step moving
        // selectedIndex towards the page.
        while (tour->selectedIndex() > page)
            tour->goBack();
        while (tour->selectedIndex() < page)
            tour->goForward();
    }
    return done({{QStringLiteral("pages"), int(tour->pages().size())}});
}

// The caller decides whether the value is known, so this method needs no enum type. An unknown
// value and a missing state give the same refusal.
QJsonObject TestControlHook::setPreference(const QString &key, const QString &raw, bool known)
{
    if (!known || !m_host.state())
        return refused(QStringLiteral("unknown value"));
    m_host.state()->ports().preferences->setValue(key, raw);
    return done();
}

QJsonObject TestControlHook::setRail(const QJsonObject &request)
{
    AppState *state = m_host.state();
    if (!state)
        return refused(QStringLiteral("not started"));
    // All checked before any is set, so a refusal changes nothing.
    const auto read = [&request]<typename Enum>(const char *key, std::optional<Enum> &value) {
        const QJsonValue raw = request.value(QLatin1StringView(key));
        if (raw.isUndefined())
            return true;
        value = fromRawValue<Enum>(raw.toString());
        return value.has_value();
    };
    std::optional<RailEdge> edge;
    std::optional<RailVerticalPosition> position;
    std::optional<RailSize> size;
    // If the edge parses but the size does not, the request is refused here and the edge stays as
    // it was. A request with none of the three passes and changes nothing.
    if (!read("edge", edge) || !read("position", position) || !read("size", size))
        return refused(QStringLiteral("unknown value"));
    if (edge)
        state->setRailEdge(*edge);
    if (position)
        state->setRailVerticalPosition(*position);
    if (size)
        state->setRailSize(*size);
    return done();
}

QJsonObject TestControlHook::watchdogAnswer(const QJsonObject &request)
{
    // Taken before any reset below, so the reply still covers the ticks about to be cleared. A
    // client that resets on each request gets one stretch after another.
    const EventLoopWatchdog::Figures figures = m_watchdog.figures();
    QJsonObject answer{
        {QStringLiteral("ticks"), figures.ticks},
        {QStringLiteral("p50Ms"), figures.p50Ms},
        {QStringLiteral("p99Ms"), figures.p99Ms},
        {QStringLiteral("maxMs"), figures.maxMs},
        {QStringLiteral("over100Ms"), figures.overStall},
    };
    // At one tick every 10 ms, a minute adds up to about 6000 numbers on the reply's single line,
    // so they are sent only on request.
    if (request.value(QStringLiteral("samples")).toBool()) {
        QJsonArray samples;
        for (const qint32 lateUs : m_watchdog.latenessUs())
            samples.append(lateUs);
        answer.insert(QStringLiteral("latenessUs"), samples);
    }
    if (request.value(QStringLiteral("reset")).toBool())
        m_watchdog.reset();
    return done(answer);
}
