#pragma once

// The tour of the real program's cards shared by the hung-services process
// test and its bench: the pointer (XTest), the rail's controls as the test
// hook describes them, and which controls of each card are pressed.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QString>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace CardTour {

// The pointer, moved and clicked as a mouse would.
class Pointer
{
public:
    Pointer() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~Pointer() { xcb_disconnect(m_connection); }
    Pointer(const Pointer &) = delete;
    Pointer &operator=(const Pointer &) = delete;

    bool isConnected() const { return !xcb_connection_has_error(m_connection); }
    void move(QPoint to)
    {
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root(), int16_t(to.x()),
                            int16_t(to.y()), 0);
        xcb_flush(m_connection);
    }
    void click(QPoint at)
    {
        move(at);
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_flush(m_connection);
    }

private:
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root; }

    xcb_connection_t *m_connection;
};

using Match = std::function<bool(const QJsonObject &)>;

inline QRect rectOf(const QJsonValue &value)
{
    const QJsonArray r = value.toArray();
    return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
}

// A control of the rail: where it shows, and what names it in a report
// (its object name, else its text, else its class).
struct Control
{
    QRect visible;
    QString name;
};

// Every enabled widget of the rail that matches and shows.
inline QList<Control> namedControls(const QJsonObject &tree, const Match &matches)
{
    QList<Control> found;
    for (const QJsonValue &window : tree.value(QStringLiteral("windows")).toArray()) {
        if (window[QStringLiteral("role")].toString() != u"rail")
            continue;
        for (const QJsonValue &widget : window[QStringLiteral("widgets")].toArray()) {
            const QJsonObject entry = widget.toObject();
            const QRect visible = rectOf(entry.value(QStringLiteral("visible")));
            if (!entry.value(QStringLiteral("enabled")).toBool() || visible.isEmpty() || !matches(entry))
                continue;
            QString name = entry.value(QStringLiteral("objectName")).toString();
            for (const char *key : {"text", "accessibleName", "class"}) {
                if (name.isEmpty())
                    name = entry.value(QLatin1String(key)).toString();
            }
            found.append({visible, name});
        }
    }
    return found;
}

// The visible part of every enabled widget of the rail that matches.
inline QList<QRect> controls(const QJsonObject &tree, const Match &matches)
{
    QList<QRect> found;
    for (const Control &control : namedControls(tree, matches))
        found.append(control.visible);
    return found;
}

inline Match withText(const QString &text)
{
    return [text](const QJsonObject &entry) { return entry.value(QStringLiteral("text")).toString() == text; };
}

inline Match named(const QStringList &names)
{
    return [names](const QJsonObject &entry) {
        const QString name = entry.value(QStringLiteral("objectName")).toString();
        return std::any_of(names.begin(), names.end(), [&](const QString &prefix) { return name.startsWith(prefix); });
    };
}

// The buttons a user presses on a card without leaving the program: no
// link, meeting or search that opens a browser, no folder or file opened in
// another application, no file chooser, no settings window over the rail,
// no quitting (the tool strip's controls), no switching cards.
inline Match stayingButtons()
{
    static const QStringList pressed{
        QStringLiteral("KitButton"),          QStringLiteral("KitSwitch"),          QStringLiteral("TovikStyledButton"),
        QStringLiteral("FocusTimeButton"),    QStringLiteral("FocusMinuteButton"),  QStringLiteral("CalendarWeekStripCell"),
        QStringLiteral("RemindMenuButton"),   QStringLiteral("LinkComposerHeader"), QStringLiteral("RailIconButton"),
    };
    static const QStringList leavingNames{QStringLiteral("openEventLink"), QStringLiteral("wallpapers.folder")};
    static const QStringList leavingTexts{QStringLiteral("Notes folder"), QStringLiteral("Open"),
                                          QStringLiteral("Settings"), QStringLiteral("Quit"), QStringLiteral("Join")};
    return [](const QJsonObject &entry) {
        const QString name = entry.value(QStringLiteral("objectName")).toString();
        const bool button = pressed.contains(entry.value(QStringLiteral("class")).toString())
            || name.startsWith(u"segment.");
        if (!button || leavingNames.contains(name))
            return false;
        const QString said = entry.value(QStringLiteral("text")).toString() + u' '
            + entry.value(QStringLiteral("accessibleName")).toString();
        return std::none_of(leavingTexts.begin(), leavingTexts.end(),
                            [&](const QString &word) { return said.contains(word); });
    };
}

struct Card
{
    const char *module;
    // Pressed in turn, the rail's controls read again before each: the
    // earlier ones open what the last holds. The last are pressed twice on
    // a card that reaches services, the second press while the first may
    // still wait.
    std::vector<Match> presses;
    // Reaches a service that may not answer: with services that hang the
    // tour waits until every call has run out.
    bool reachesServices;
};

// logind's 5 s is the longest call limit; a margin on top.
constexpr int runOutMs = 6500;
constexpr int settleMs = 800;
// A person's pace: a click every quarter second at most.
constexpr int clickPaceMs = 250;

// Every card once, the buttons that stay in the program pressed; on Keep
// Awake, the File Tray, Wallpapers and Soundscapes (the media player's
// controls, the ambient tiles and mixes, which reach the sound stack) those
// reach the services.
inline std::vector<Card> everyCard()
{
    const Match soundscapes = named({QStringLiteral("nowPlaying.previous"), QStringLiteral("nowPlaying.playPause"),
                                     QStringLiteral("nowPlaying.next"), QStringLiteral("nowPlaying.mute"),
                                     QStringLiteral("soundscapes.summaryButton"),
                                     QStringLiteral("soundscapes.tileButton"), QStringLiteral("soundscapes.mix."),
                                     QStringLiteral("soundscapes.clear")});
    return {
        // First, so their calls meet the services before anything else.
        {"keepAwake", {withText(QStringLiteral("Start Awake"))}, true},
        {"fileTray", {withText(QStringLiteral("Share with KDE Connect"))}, true},
        {"today", {stayingButtons()}, false},
        {"calendar", {stayingButtons()}, false},
        {"prayers", {stayingButtons()}, false},
        {"notes", {stayingButtons()}, false},
        {"focus", {stayingButtons()}, false},
        {"links", {stayingButtons()}, false},
        {"wallpapers", {stayingButtons()}, true},
        {"reminders", {stayingButtons()}, false},
        {"nowPlaying", {named({QStringLiteral("soundscapes.section.Ambient")}), soundscapes}, true},
    };
}

} // namespace CardTour
