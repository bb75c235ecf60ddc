#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QRect>
#include <QStringList>

#include <optional>
#include <random>

class TestHookClient;
class XTestInput;

// A seeded user who never tires: opens cards, settings pages and the tour,
// and clicks, types into, scrolls and drags whatever enabled control the
// program shows, with the real pointer and keyboard. The program's widget
// tree comes from its control socket; every choice comes from the seed, so
// a seed replays the same sequence on the same build. It never ends the
// program: no gesture presses or releases on a control the program marks as
// quitting, and no key goes to one that has the focus. It aims at the rail's
// hot zone as the program reports it, not at a guess of its own.
class Monkey
{
public:
    struct Control
    {
        QString className;
        QString objectName;
        QString text;
        QString input; // click, text or scroll
        QRect visible;
        bool enabled = false;
        bool hasFocus = false;
        // Ends the program (the program marks its own ways out).
        bool quits = false;
    };
    struct Window
    {
        QString className;
        QString role; // rail, settings, tour or empty
        QString title;
        QRect geometry;
        bool modal = false;
        bool popup = false;
        QList<Control> controls;
    };

    Monkey(TestHookClient &hook, XTestInput &input, quint64 seed);

    // One action, then a round trip to the program. False when the program
    // stopped answering (hung or gone); failure() says which.
    bool step();
    // One action on the window with that role: a gesture on one of its
    // controls, or a key to whatever has the focus; then a round trip.
    bool actOn(const QString &role);
    // Every card, every settings page and the tour once, with a few
    // actions on the controls of each, so that even a short run reaches
    // them all.
    bool visitEverything(int actionsEach);
    QString failure() const { return m_failure; }
    int actionCount() const { return m_actions; }
    // The last actions, oldest first, for a failure's report.
    QStringList recentActions(int count = 20) const;
    const QMap<QString, int> &kinds() const { return m_kinds; }

    // Closes what the run left open and waits for the rail to fold away.
    bool settle();
    // Moves the pointer into the hot zone the program itself uses for the
    // rail as it stands (edge, position, size) and answers how long the
    // rail took to expand, none when it did not within the limit.
    std::optional<int> millisecondsToExpandAtEdge(int limitMs);
    // Mid-run: lets popups and alerts go, waits for the rail to fold away,
    // then expects it to open from its hot zone within limitMs. False, with
    // failure() saying why, when it does not.
    bool checkRailOpens(int limitMs);
    // The rail's settings and hover geometry as the program reports them
    // now, for a failure's report.
    QString railDescription();

    // The program's windows as it shows them once its layout holds still.
    std::optional<QList<Window>> settledWindows();

private:
    std::optional<QJsonObject> ask(const QString &command, QJsonObject arguments = {}, int timeoutMs = 30000);
    std::optional<QJsonObject> state();
    std::optional<QJsonObject> hotZone();
    std::optional<QList<Window>> windowsNow();
    bool waitForCollapse(int limitMs);
    quint32 below(quint32 bound);
    bool chance(int perThousand);
    QPoint pointIn(const QRect &rect);
    QString randomText();
    void note(const QString &kind, const QString &description);

    bool openModule();
    bool openSettingsPage();
    bool openTourPage();
    bool closeWindow();
    bool pointToEdge();
    bool leaveRail();
    QPoint awayFromRail();
    bool pressKey();
    // Keys and typed text go to the focused control: never to one that
    // quits (Space presses a button).
    bool focusIsOnQuit();
    void typeText(const QString &text);
    bool actOnControl(const QString &role = QString());
    void act(const Control &control, const Window &window, const QList<Window> &windows);
    std::optional<QPoint> hotZonePoint(bool middle);
    static bool isSafe(QPoint point, const QList<Window> &windows);
    std::optional<QPoint> safePointIn(const QRect &rect, const QList<Window> &windows);

    TestHookClient &m_hook;
    XTestInput &m_input;
    std::mt19937_64 m_random;
    int m_actions = 0;
    QStringList m_log;
    QMap<QString, int> m_kinds;
    QString m_failure;
};
