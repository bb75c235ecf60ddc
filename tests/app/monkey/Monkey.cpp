/*
 * Plays a random user against the running program and keeps the first reason it stopped
 * responding. A step asks over the control socket which windows and controls exist, picks one,
 * acts on it through XTestInput, then waits for a ping so that the next choice sees the outcome.
 * Controls marked as quitting are steered around, since a program that ended as told would look
 * like a failure. An unanswered ask fills m_failure, after which step and actOn refuse to go on.
 * The rail checks use the same parts: they fold the rail, then time how fast it opens again.
 */
#include "Monkey.h"

#include "Slowdown.h"
#include "TestHookClient.h"
#include "XTestInput.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QThread>

#include <cmath>

namespace {

const QStringList settingsPages{QStringLiteral("general"),    QStringLiteral("updates"),   QStringLiteral("profile"),
                                QStringLiteral("appearance"), QStringLiteral("tabs"),      QStringLiteral("soundscapes"),
                                QStringLiteral("alerts"),     QStringLiteral("appleApps"), QStringLiteral("wallpapers"),
                                QStringLiteral("localData")};

// Pieces of what users type, the awkward ones included.
const QStringList textPieces{
    QStringLiteral("hello"), QStringLiteral("Buy milk tomorrow at 5"), QStringLiteral("اجتماع الساعة الثالثة"),
    QStringLiteral("مرحبا hello مختلط"), QStringLiteral("👋🏽✅🎉"), QStringLiteral("https://example.org/path?q=1&r=2"),
    QStringLiteral("www.example.com"), QStringLiteral("example"), QStringLiteral("   "), QStringLiteral("12:30"),
    QStringLiteral("0"), QStringLiteral("-5"), QStringLiteral("99999"), QStringLiteral("3.5"), QStringLiteral("25"),
    QStringLiteral("<b>bold</b> & \"quotes\" 'single'"), QStringLiteral("{query}"), QStringLiteral("%s %@ %d %n %1"),
    QStringLiteral("\u202Eoverride"), QStringLiteral("C:\\path\\file"), QStringLiteral("../../etc/passwd"),
    QStringLiteral("ftp://files.example.org"), QStringLiteral("file:///etc/hosts"), QStringLiteral("Makkah"),
    QStringLiteral("Cairo"), QStringLiteral("Saudi Arabia"), QStringLiteral("القاهرة"),
    QStringLiteral("A rather long sentence that keeps going well past the width of any field it is typed into"),
    QStringLiteral("http://127.0.0.1:9/live.m3u8"), QStringLiteral("\n"), QStringLiteral("ẞ ŉ ǅ ﬁ"),
};

const uint32_t keys[] = {XTestInput::escape,    XTestInput::enter,     XTestInput::tab,      XTestInput::space,
                         XTestInput::backspace, XTestInput::deleteKey, XTestInput::upArrow,  XTestInput::downArrow,
                         XTestInput::leftArrow, XTestInput::rightArrow, XTestInput::home,    XTestInput::end,
                         XTestInput::pageUp,    XTestInput::pageDown};

// Missing or malformed entries read as 0, so an absent rectangle becomes an empty one. Callers
// rely on that: windows with an empty geometry are dropped and controls with an empty visible part
// are not chosen.
QRect rectOf(const QJsonValue &value)
{
    const QJsonArray numbers = value.toArray();
    return QRect(numbers.at(0).toInt(), numbers.at(1).toInt(), numbers.at(2).toInt(), numbers.at(3).toInt());
}

// The name of a control in the log, such as QPushButton#ok "Save". Text is cut to 30 characters
// and its newlines become blanks, so that an entry stays on one line.
QString describe(const Monkey::Control &control)
{
    QString text = control.text.left(30);
    text.replace(u'\n', u' ');
    return control.className + (control.objectName.isEmpty() ? QString() : u'#' + control.objectName)
        + (text.isEmpty() ? QString() : QStringLiteral(" \"") + text + u'"');
}

QString at(QPoint point)
{
    return QStringLiteral("(%1,%2)").arg(point.x()).arg(point.y());
}

// Keeps fractions, unlike rectOf, because the hot zone is reported in them: 0, 10.5, 4, 100 reads
// "(0,10.5 4x100)". Anything that is not four numbers long reads "none".
QString rectText(const QJsonValue &value)
{
    const QJsonArray numbers = value.toArray();
    if (numbers.size() != 4)
        return QStringLiteral("none");
    return QStringLiteral("(%1,%2 %3x%4)")
        .arg(numbers.at(0).toDouble())
        .arg(numbers.at(1).toDouble())
        .arg(numbers.at(2).toDouble())
        .arg(numbers.at(3).toDouble());
}

// Room around a control that ends the program: a pointer gesture that
// starts or ends this close to one goes elsewhere.
constexpr int quitMargin = 3;

} // namespace

Monkey::Monkey(TestHookClient &hook, XTestInput &input, quint64 seed)
    : m_hook(hook)
    , m_input(input)
    , m_random(seed)
{
}

// Nearly all commands go through here so that a lost answer is recorded. Only the first failure is
// kept, as later ones are mostly its consequences. The fields of an answer are not looked at: a
// reply that reports an error still counts as an answer.
std::optional<QJsonObject> Monkey::ask(const QString &command, QJsonObject arguments, int timeoutMs)
{
    std::optional<QJsonObject> answer = m_hook.command(command, std::move(arguments), timeoutMs);
    if (!answer && m_failure.isEmpty())
        m_failure = QStringLiteral("the program did not answer \"%1\": %2").arg(command, m_hook.lastError());
    return answer;
}

std::optional<QJsonObject> Monkey::state()
{
    return ask(QStringLiteral("state"));
}

// The one place that draws from m_random, so a seed repeats a run as long as the program answers
// alike. Adding, dropping or reordering a draw changes what every old seed does. A bound of 0
// gives 0 without a draw, which also avoids a division by zero.
quint32 Monkey::below(quint32 bound)
{
    return bound == 0 ? 0 : quint32(m_random() % bound);
}

// True for draws from 0 to perThousand - 1: chance(600) accepts 0 to 599, which is 60 %.
bool Monkey::chance(int perThousand)
{
    return int(below(1000)) < perThousand;
}

QPoint Monkey::pointIn(const QRect &rect)
{
    // Mostly near the middle, where a control's active part usually is.
    if (chance(600))
        return rect.center();
    // Covers the rectangle's own pixels: x 10 and width 5 give 10 to 14. The lower limit of 1
    // makes an empty rectangle yield its corner.
    return QPoint(rect.x() + int(below(quint32(std::max(1, rect.width())))),
                  rect.y() + int(below(quint32(std::max(1, rect.height())))));
}

QString Monkey::randomText()
{
    QString text;
    const int pieces = 1 + int(below(3));
    for (int i = 0; i < pieces; ++i)
        text += (i ? QStringLiteral(" ") : QString()) + textPieces.at(qsizetype(below(quint32(textPieces.size()))));
    return text.left(120);
}

// Counts per kind cover the whole run, while the log keeps the last 400 entries. Entries carry the
// number of the current action, so several notes of one step share it.
void Monkey::note(const QString &kind, const QString &description)
{
    ++m_kinds[kind];
    m_log.append(QStringLiteral("#%1 %2: %3").arg(m_actions).arg(kind, description));
    if (m_log.size() > 400)
        m_log.removeFirst();
}

QStringList Monkey::recentActions(int count) const
{
    // With 400 entries and a count of 30 this starts at entry 370; a count beyond the log's size
    // starts at 0 and returns all of it.
    return m_log.mid(std::max<qsizetype>(0, m_log.size() - count));
}

std::optional<QList<Monkey::Window>> Monkey::settledWindows()
{
    // Still while two looks agree: no animation or load is moving it.
    QString previous;
    // The first look is compared with an empty string, so a non-empty signature needs at least two
    // looks. A layout that does not come to rest within 12 looks is no failure: the tree is then
    // read as it is.
    for (int attempt = 0; attempt < 12; ++attempt) {
        const std::optional<QJsonObject> layout = ask(QStringLiteral("layout"));
        if (!layout)
            return std::nullopt;
        const QString signature = layout->value(QStringLiteral("signature")).toString();
        if (signature == previous)
            break;
        previous = signature;
        QThread::msleep(20);
    }
    return windowsNow();
}

std::optional<QList<Monkey::Window>> Monkey::windowsNow()
{
    std::optional<QList<Window>> windows;
    {
        const std::optional<QJsonObject> tree = ask(QStringLiteral("tree"));
        if (!tree)
            return std::nullopt;
        QList<Window> parsed;
        for (const QJsonValue &windowValue : tree->value(QStringLiteral("windows")).toArray()) {
            const QJsonObject object = windowValue.toObject();
            Window window;
            window.className = object.value(QStringLiteral("class")).toString();
            window.role = object.value(QStringLiteral("role")).toString();
            window.title = object.value(QStringLiteral("title")).toString();
            window.geometry = rectOf(object.value(QStringLiteral("geometry")));
            window.modal = object.value(QStringLiteral("modal")).toBool();
            window.popup = object.value(QStringLiteral("popup")).toBool();
            // Tooltips come and go with the pointer and take no input.
            if (window.className == u"QTipLabel" || window.geometry.isEmpty())
                continue;
            for (const QJsonValue &widgetValue : object.value(QStringLiteral("widgets")).toArray()) {
                const QJsonObject widget = widgetValue.toObject();
                Control control;
                control.className = widget.value(QStringLiteral("class")).toString();
                control.objectName = widget.value(QStringLiteral("objectName")).toString();
                control.text = widget.value(QStringLiteral("text")).toString();
                control.input = widget.value(QStringLiteral("input")).toString();
                control.visible = rectOf(widget.value(QStringLiteral("visible")));
                control.enabled = widget.value(QStringLiteral("enabled")).toBool();
                control.hasFocus = widget.value(QStringLiteral("hasFocus")).toBool();
                // A missing field reads as false, so a control counts as harmless unless the
                // program marks it. The checks for quitting controls rest on this mark.
                control.quits = widget.value(QStringLiteral("quits")).toBool();
                window.controls.append(control);
            }
            parsed.append(window);
        }
        windows = parsed;
    }
    return windows;
}

bool Monkey::step()
{
    if (!m_failure.isEmpty())
        return false;
    ++m_actions;
    // The bounds below are running totals out of 1000: 4.5 % cards, 2.5 % settings, 0.7 % tour, 1
    // % closing, 2.3 % edge, 1.5 % leaving, 6 % keys, and the remaining 81.5 % act on a control.
    // Widening one range takes its share from those after it.
    const int roll = int(below(1000));
    bool ok;
    if (roll < 45)
        ok = openModule();
    else if (roll < 70)
        ok = openSettingsPage();
    else if (roll < 77)
        ok = openTourPage();
    else if (roll < 87)
        ok = closeWindow();
    else if (roll < 110)
        ok = pointToEdge();
    else if (roll < 125)
        ok = leaveRail();
    else if (roll < 185)
        ok = pressKey();
    else
        ok = actOnControl();
    // The program has handled everything up to here once it answers.
    return ok && ask(QStringLiteral("ping")).has_value();
}

bool Monkey::actOn(const QString &role)
{
    if (!m_failure.isEmpty())
        return false;
    ++m_actions;
    // One action in five is a key press, which goes wherever the focus is and not necessarily to a
    // window of the given role.
    const bool ok = chance(200) ? pressKey() : actOnControl(role);
    return ok && ask(QStringLiteral("ping")).has_value();
}

bool Monkey::visitEverything(int actionsEach)
{
    const std::optional<QJsonObject> current = state();
    if (!current)
        return false;
    // Performs the actions for whatever has just been opened, with a ping after each one. With
    // actionsEach 0 it does nothing and reports success, so a visit then only opens things.
    const auto actions = [&](const QString &role) {
        for (int i = 0; i < actionsEach; ++i) {
            ++m_actions;
            if (!actOnControl(role) || !ask(QStringLiteral("ping")))
                return false;
        }
        return true;
    };
    // The list of modules is the one read at the start; cards shown or hidden by the actions along
    // the way do not change the tour.
    for (const QJsonValue &module : current->value(QStringLiteral("visibleModules")).toArray()) {
        ++m_actions;
        note(QStringLiteral("open card"), module.toString());
        if (!ask(QStringLiteral("openModule"), {{QStringLiteral("module"), module.toString()}}))
            return false;
        if (actionsEach == 0) {
            // Built and shown once the program answers again.
            if (!ask(QStringLiteral("ping")))
                return false;
            continue;
        }
        // The pointer is put on the rail before any action, so that the rail does not fold while
        // its controls are being used.
        if (const std::optional<QList<Window>> windows = settledWindows()) {
            for (const Window &window : *windows) {
                if (window.role == u"rail")
                    m_input.move(window.geometry.center());
            }
        }
        if (!actions(QStringLiteral("rail")))
            return false;
    }
    for (const QString &page : settingsPages) {
        ++m_actions;
        note(QStringLiteral("open settings"), page);
        if (!ask(QStringLiteral("openSettings"), {{QStringLiteral("page"), page}}) || !actions(QStringLiteral("settings"))
            || !ask(QStringLiteral("ping")))
            return false;
    }
    ++m_actions;
    note(QStringLiteral("open tour"), QStringLiteral("0"));
    if (!ask(QStringLiteral("openTour"), {{QStringLiteral("page"), 0}}) || !actions(QStringLiteral("tour")))
        return false;
    // Both windows are closed at the end, so what follows a visit does not begin with them open.
    // The tour is not asked to close if the first command got no answer.
    return ask(QStringLiteral("closeSettings")).has_value() && ask(QStringLiteral("closeTour")).has_value();
}

bool Monkey::openModule()
{
    const std::optional<QJsonObject> current = state();
    if (!current)
        return false;
    const QJsonArray modules = current->value(QStringLiteral("visibleModules")).toArray();
    // With every card hidden there is nothing to open. That is a valid state, so the step passes.
    if (modules.isEmpty())
        return true;
    const QString module = modules.at(qsizetype(below(quint32(modules.size())))).toString();
    note(QStringLiteral("open card"), module);
    if (!ask(QStringLiteral("openModule"), {{QStringLiteral("module"), module}}))
        return false;
    // The pointer goes to the card, as a user's would, so the rail stays.
    if (const std::optional<QList<Window>> windows = settledWindows()) {
        for (const Window &window : *windows) {
            if (window.role == u"rail") {
                m_input.move(window.geometry.center());
                break;
            }
        }
    }
    return true;
}

bool Monkey::openSettingsPage()
{
    const QString page = settingsPages.at(qsizetype(below(quint32(settingsPages.size()))));
    note(QStringLiteral("open settings"), page);
    return ask(QStringLiteral("openSettings"), {{QStringLiteral("page"), page}}).has_value();
}

bool Monkey::openTourPage()
{
    const int page = int(below(5));
    note(QStringLiteral("open tour"), QString::number(page));
    return ask(QStringLiteral("openTour"), {{QStringLiteral("page"), page}}).has_value();
}

bool Monkey::closeWindow()
{
    // Whether the chosen window is open is not asked first; the command is sent either way.
    const bool settings = chance(600);
    note(QStringLiteral("close"), settings ? QStringLiteral("settings") : QStringLiteral("tour"));
    return ask(settings ? QStringLiteral("closeSettings") : QStringLiteral("closeTour")).has_value();
}

std::optional<QJsonObject> Monkey::hotZone()
{
    return ask(QStringLiteral("hotZone"));
}

// A pixel of the hot zone the program reports, within the screen (the zone
// reaches a little past the screen's edge). The program tests the pointer
// in y-up coordinates, flipped: the zone reported as y to y + h holds the
// pixel rows after y up to and with y + h.
std::optional<QPoint> Monkey::hotZonePoint(bool middle)
{
    const std::optional<QJsonObject> answer = hotZone();
    if (!answer)
        return std::nullopt;
    const QJsonArray zone = answer->value(QStringLiteral("hotZone")).toArray();
    if (zone.size() != 4)
        return std::nullopt;
    const double x = zone.at(0).toDouble(), y = zone.at(1).toDouble();
    const double width = zone.at(2).toDouble(), height = zone.at(3).toDouble();
    const QSize screen = m_input.screenSize();
    // Whole pixels inside the zone, both ends included. With x -2 and width 6 the zone ends at 4,
    // giving columns 0 to 3; with y 100 and height 50 it gives rows 101 to 150, in line with the
    // flipped rule above.
    const int left = std::max(0, int(std::ceil(x)));
    const int right = std::min(screen.width() - 1, int(std::ceil(x + width)) - 1);
    const int top = std::max(0, int(std::floor(y)) + 1);
    const int bottom = std::min(screen.height() - 1, int(std::floor(y + height)));
    // A zone wholly off the screen gives no point and sets no failure, so callers look at
    // m_failure to tell this from a lost answer.
    if (left > right || top > bottom)
        return std::nullopt;
    if (middle)
        return QPoint((left + right) / 2, (top + bottom) / 2);
    // The + 1 is there because left, right, top and bottom all belong to the zone.
    return QPoint(left + int(below(quint32(right - left + 1))), top + int(below(quint32(bottom - top + 1))));
}

bool Monkey::pointToEdge()
{
    const std::optional<QPoint> edge = hotZonePoint(false);
    // No zone on the screen just means nothing to do; only an unanswered question makes the step
    // fail.
    if (!edge)
        return m_failure.isEmpty();
    note(QStringLiteral("pointer to edge"), at(*edge));
    m_input.glide(m_input.pointer(), *edge, 6);
    return true;
}

// Across the screen from the rail's edge: the middle of the screen may lie
// inside an expanded rail at the top.
QPoint Monkey::awayFromRail()
{
    const QSize screen = m_input.screenSize();
    const std::optional<QJsonObject> current = state();
    const QString edge = current ? current->value(QStringLiteral("railEdge")).toString() : QString();
    if (edge == u"left")
        return QPoint(screen.width() - 40, screen.height() / 2);
    if (edge == u"top")
        return QPoint(screen.width() / 2, screen.height() - 40);
    // Serves a rail on the right, and also the case where the edge is not known. On a screen 1280
    // wide a left rail sends the pointer to x 1240, any other but a top one to x 40.
    return QPoint(40, screen.height() / 2);
}

bool Monkey::leaveRail()
{
    const QPoint away = awayFromRail();
    note(QStringLiteral("pointer away"), at(away));
    m_input.glide(m_input.pointer(), away, 6);
    // Long enough for the rail to fold away.
    QThread::msleep(700);
    return true;
}

bool Monkey::focusIsOnQuit()
{
    // Whatever was sent before has reached the program's queue.
    m_input.sync();
    const std::optional<QList<Window>> windows = windowsNow();
    // Without an answer the cautious reply is yes, so no key goes out blindly. Callers that need
    // to know the difference look at m_failure.
    if (!windows)
        return true;
    for (const Window &window : *windows) {
        for (const Control &control : window.controls) {
            if (control.quits && control.hasFocus)
                return true;
        }
    }
    return false;
}

void Monkey::typeText(const QString &text)
{
    // Only Enter moves the focus while typing, so the focus is looked at
    // again after each line.
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (focusIsOnQuit()) {
            note(QStringLiteral("skip"), QStringLiteral("the rest of the text: the focus is on a control that quits"));
            return;
        }
        m_input.type(lines.at(i));
        // Enter goes between lines and not after the last: "a\nb" types a, Enter, b, and a lone
        // "\n" splits into two empty lines and presses Enter once.
        if (i + 1 < lines.size())
            m_input.key(XTestInput::enter);
    }
}

bool Monkey::pressKey()
{
    if (focusIsOnQuit()) {
        // focusIsOnQuit also says yes when the program did not answer; that case ends the step
        // here, without a key.
        if (!m_failure.isEmpty())
            return false;
        // Off it, rather than Space or Enter on it.
        note(QStringLiteral("key"), QStringLiteral("tab (off a control that quits)"));
        m_input.key(XTestInput::tab);
        return true;
    }
    const uint32_t keysym = keys[below(std::size(keys))];
    // Ctrl with a letter takes 12 %, Shift+Tab 8 % of what is left (about 7 %), and the plain key
    // the remaining 81 % or so. The plain key is drawn beforehand even if it goes unused.
    if (chance(120)) {
        static const uint32_t letters[] = {'a', 'c', 'v', 'x', 'z'};
        const uint32_t letter = letters[below(std::size(letters))];
        note(QStringLiteral("key"), QStringLiteral("ctrl+") + QChar(char16_t(letter)));
        m_input.key(letter, {XTestInput::control});
    } else if (chance(80)) {
        note(QStringLiteral("key"), QStringLiteral("shift+tab"));
        m_input.key(XTestInput::tab, {XTestInput::shift});
    } else {
        note(QStringLiteral("key"), QStringLiteral("0x") + QString::number(keysym, 16));
        m_input.key(keysym);
    }
    return true;
}

bool Monkey::actOnControl(const QString &role)
{
    const std::optional<QList<Window>> windows = settledWindows();
    if (!windows)
        return false;
    // With no window to act on, the way on is the hot zone, where the rail can be brought out.
    if (windows->isEmpty())
        return pointToEdge();

    // A popup or a modal window takes the input first, as it would a user's;
    // a visit keeps to the window it visits.
    QList<const Window *> candidates;
    for (const Window &window : *windows) {
        if (window.popup || window.modal || (!role.isEmpty() && window.role == role))
            candidates.append(&window);
    }
    // A random step has no role, so without a popup or a modal window the list is empty and every
    // window qualifies. The extra 12 % also tries the windows behind a popup, as a user may click
    // past it.
    if (candidates.isEmpty() || chance(120)) {
        candidates.clear();
        for (const Window &window : *windows)
            candidates.append(&window);
    }
    const Window &window = *candidates.at(qsizetype(below(quint32(candidates.size()))));

    QList<const Control *> controls;
    for (const Control &control : window.controls) {
        // Disabled, hidden and quitting controls are not chosen here. They can still lie under a
        // click anywhere, where safePointIn keeps off the quitting ones.
        if (control.enabled && !control.visible.isEmpty() && !control.quits)
            controls.append(&control);
    }
    if (controls.isEmpty() || chance(50)) {
        const std::optional<QPoint> point = safePointIn(window.geometry, *windows);
        if (!point) {
            note(QStringLiteral("skip"), QStringLiteral("click anywhere: ") + window.className + QStringLiteral(" is all quit"));
            return true;
        }
        note(QStringLiteral("click anywhere"), window.className + u' ' + at(*point));
        m_input.click(*point);
        return true;
    }
    act(*controls.at(qsizetype(below(quint32(controls.size())))), window, *windows);
    return true;
}

bool Monkey::isSafe(QPoint point, const QList<Window> &windows)
{
    for (const Window &window : windows) {
        for (const Control &control : window.controls) {
            // A control over x 10 to 19 rules out 7 to 22. Every window is tested without regard
            // to stacking, so a quitting control that is covered by another window still blocks
            // the point.
            if (control.quits && control.visible.adjusted(-quitMargin, -quitMargin, quitMargin, quitMargin).contains(point))
                return false;
        }
    }
    return true;
}

// A container may hold a control that quits: its middle may be that
// control's, so every point a gesture presses or releases at is checked.
std::optional<QPoint> Monkey::safePointIn(const QRect &rect, const QList<Window> &windows)
{
    // Points are drawn afresh, and 60 % of them are the middle. If only the middle of a large
    // rectangle is unsafe, all twelve tries fail in about 0.2 % of cases (0.6 to the power of 12).
    // No result thus means that none was found, not that none exists.
    for (int attempt = 0; attempt < 12; ++attempt) {
        const QPoint point = pointIn(rect);
        if (isSafe(point, windows))
            return point;
    }
    return std::nullopt;
}

// Chooses a gesture by the control's input kind. Text fields are clicked and mostly typed into,
// scrolling ones are mostly scrolled, and all others, with the 30 % of scrolling ones left over,
// get a pointer gesture. The note is written before the gesture in most branches, so the log names
// the action that was under way if the program dies.
void Monkey::act(const Control &control, const Window &window, const QList<Window> &windows)
{
    const std::optional<QPoint> safe = safePointIn(control.visible, windows);
    if (!safe) {
        note(QStringLiteral("skip"), describe(control) + QStringLiteral(": covered by a control that quits"));
        return;
    }
    const QPoint point = *safe;
    const QString name = describe(control) + QStringLiteral(" in ") + window.className + u' ' + at(point);
    if (control.input == u"text") {
        // The click comes first because it gives the field the focus; the typed keys go to
        // whatever holds it.
        m_input.click(point);
        if (chance(700)) {
            const QString text = randomText();
            note(QStringLiteral("type"), name + QStringLiteral(" <- \"") + QString(text).replace(u'\n', QStringLiteral("\\n")) + u'"');
            typeText(text);
        } else {
            note(QStringLiteral("click"), name);
        }
        // The focus is asked about again, as the typed text may have moved it onto a control that
        // quits.
        if (chance(300) && !focusIsOnQuit()) {
            note(QStringLiteral("key"), QStringLiteral("enter"));
            m_input.key(XTestInput::enter);
        }
        return;
    }
    if (control.input == u"scroll" && chance(700)) {
        // One to six steps, half the time in the opposite direction, and one time in ten sideways.
        int steps = 1 + int(below(6));
        if (chance(500))
            steps = -steps;
        const bool horizontal = chance(100);
        note(QStringLiteral("scroll"), name + QStringLiteral(" by %1%2").arg(steps).arg(horizontal ? "h" : ""));
        m_input.scroll(point, steps, horizontal);
        return;
    }
    // Out of 1000: 740 clicks, 60 double-clicks (single ones in a popup), 80 right-clicks, 70
    // drags across the screen and 50 long presses with a short drag.
    const int roll = int(below(1000));
    if (roll < 740) {
        note(QStringLiteral("click"), name);
        m_input.click(point);
    } else if (roll < 800 && window.popup) {
        // A popup's item goes with the popup at the first click; the second
        // would land on whatever the choice has just put beneath it.
        note(QStringLiteral("click"), name + QStringLiteral(" (once: a popup)"));
        m_input.click(point);
    } else if (roll < 800) {
        note(QStringLiteral("double-click"), name);
        m_input.click(point, XTestInput::left, 2);
    } else if (roll < 880) {
        note(QStringLiteral("right-click"), name);
        m_input.click(point, XTestInput::right);
    } else if (roll < 950) {
        // Within the screen, often out of the window: a drag out of the
        // rail or the tray.
        // Released over a menu's item, a drag chooses it.
        const QSize screen = m_input.screenSize();
        QPoint to(int(below(quint32(screen.width()))), int(below(quint32(screen.height()))));
        if (!isSafe(to, windows))
            to = point;
        note(QStringLiteral("drag"), name + QStringLiteral(" to ") + at(to));
        m_input.move(point);
        m_input.press(XTestInput::left);
        m_input.glide(point, to, 12);
        m_input.release(XTestInput::left);
    } else {
        // A long press, then a short drag: the rail's reordering.
        QPoint to = point + QPoint(int(below(120)) - 60, int(below(120)) - 60);
        if (!isSafe(to, windows))
            to = point;
        note(QStringLiteral("long press"), name + QStringLiteral(" to ") + at(to));
        m_input.move(point);
        m_input.press(XTestInput::left);
        // The press has to be with the program before the wait begins, or the hold it sees could
        // be shorter than 650 ms.
        m_input.sync();
        QThread::msleep(650);
        m_input.glide(point, to, 8);
        m_input.release(XTestInput::left);
    }
}

bool Monkey::waitForCollapse(int limitMs)
{
    // Scaling for slow builds happens here, so callers pass the plain limit; one scaled beforehand
    // would be stretched twice.
    limitMs = scaledMs(limitMs);
    m_input.glide(m_input.pointer(), awayFromRail(), 6);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < limitMs) {
        const std::optional<QJsonObject> rail = hotZone();
        if (!rail)
            return false;
        // All three have to be false in the same answer: the rail folded, the dock put away and no
        // alert at the edge. A state that holds any of them keeps the wait going.
        if (!rail->value(QStringLiteral("expanded")).toBool() && !rail->value(QStringLiteral("dockRevealed")).toBool()
            && !rail->value(QStringLiteral("edgeNotification")).toBool())
            return true;
        QThread::msleep(50);
    }
    m_failure = QStringLiteral("the rail stayed open, or kept showing an alert, %1 s after the pointer left it\n%2")
                    .arg(limitMs / 1000)
                    .arg(railDescription());
    return false;
}

bool Monkey::settle()
{
    // Clears more than checkRailOpens does: it closes the settings and the tour as well, so that
    // the run that follows starts from a folded rail alone.
    for (int i = 0; i < 3; ++i)
        m_input.key(XTestInput::escape);
    // An edge alert that shows holds the rail as it is, by design.
    if (!ask(QStringLiteral("closeSettings")) || !ask(QStringLiteral("closeTour")) || !ask(QStringLiteral("dismissAlerts")))
        return false;
    // A status-menu hold may last 10 s; the clipboard pulse 1.4 s.
    return waitForCollapse(12000);
}

bool Monkey::checkRailOpens(int limitMs)
{
    if (!m_failure.isEmpty())
        return false;
    note(QStringLiteral("check"), QStringLiteral("the rail opens from its hot zone"));
    // Popups and menus close; the windows stay as the run left them.
    for (int i = 0; i < 3; ++i)
        m_input.key(XTestInput::escape);
    // The rail has to be folded first, or the measurement would find it already expanded and pass
    // at once.
    if (!ask(QStringLiteral("dismissAlerts")) || !waitForCollapse(12000))
        return false;
    // Tests whether a time came back, not its value: a rail that opened in 0 ms passes too.
    if (millisecondsToExpandAtEdge(limitMs))
        return true;
    // A reason recorded further down, such as a missing hot zone, says more than this general one
    // and is kept.
    if (m_failure.isEmpty())
        m_failure = QStringLiteral("after action #%1 the rail did not open within %2 ms of the pointer reaching its hot zone\n%3")
                        .arg(m_actions)
                        .arg(limitMs)
                        .arg(railDescription());
    return false;
}

QString Monkey::railDescription()
{
    // Asks the hook directly and not through ask, because this text goes into failure messages: a
    // lost answer here becomes part of the text and leaves m_failure alone. The program may be
    // hanging, hence the short limit of its own.
    const std::optional<QJsonObject> rail = m_hook.command(QStringLiteral("hotZone"), {}, 5000);
    if (!rail)
        return QStringLiteral("rail: the program did not answer: ") + m_hook.lastError();
    if (!rail->value(QStringLiteral("ok")).toBool())
        return QStringLiteral("rail: ") + rail->value(QStringLiteral("error")).toString();
    // Turns strings, numbers and booleans alike into text; a key the answer lacks gives an empty
    // string.
    const auto text = [&](const char *key) { return rail->value(QLatin1StringView(key)).toVariant().toString(); };
    return QStringLiteral("rail: edge %1, position %2, size %3; expanded %4, dock revealed %5, edge notification %6; "
                          "panel %7, hot zone %8; pointer %9")
        .arg(text("railEdge"), text("railVerticalPosition"), text("railSize"), text("expanded"), text("dockRevealed"),
             text("edgeNotification"), rectText(rail->value(QStringLiteral("panel"))),
             rectText(rail->value(QStringLiteral("hotZone"))), at(m_input.pointer()));
}

// Brings the pointer from inside the screen to the middle of the hot zone and measures until the
// state says expanded. No value means that the limit passed, no zone was found or an answer was
// lost. Only the zone lookup records a failure itself; the others are left to the caller.
std::optional<int> Monkey::millisecondsToExpandAtEdge(int limitMs)
{
    limitMs = scaledMs(limitMs);
    // From well inside the screen, straight across to the zone.
    const QSize screen = m_input.screenSize();
    // Steps 200 pixels into the screen, away from the edge the point lies on. On a screen 1280
    // wide x 1279 becomes 1079 and x 2 becomes 202; a point in between is taken to be at the top
    // and moves down.
    const auto inwardOf = [&](QPoint edge) {
        if (edge.x() >= screen.width() - 40)
            edge.rx() -= 200;
        else if (edge.x() < 40)
            edge.rx() += 200;
        else
            edge.ry() += 200;
        return edge;
    };
    std::optional<QPoint> edge = hotZonePoint(true);
    if (edge) {
        m_input.move(inwardOf(*edge));
        m_input.sync();
        QThread::msleep(300);
        // Asked again: a side rail that has just folded keeps its wider
        // frame for a moment.
        edge = hotZonePoint(true);
    }
    if (!edge) {
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("the program reports no hot zone on the screen\n") + railDescription();
        return std::nullopt;
    }
    // Worked out again because the second lookup may have returned another point than the first.
    const QPoint inward = inwardOf(*edge);
    note(QStringLiteral("pointer to hot zone"), at(*edge));
    m_input.move(inward);
    m_input.glide(inward, *edge, 5);
    m_input.sync();
    // The clock starts once the pointer has arrived, so the time spent gliding does not count
    // against the rail.
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() <= limitMs) {
        // Also bypasses ask: a lost answer ends the measurement without a failure text, and
        // checkRailOpens then writes one that includes the rail's description.
        const std::optional<QJsonObject> current = m_hook.command(QStringLiteral("state"), {}, limitMs);
        if (!current)
            return std::nullopt;
        if (current->value(QStringLiteral("expanded")).toBool())
            return int(elapsed.elapsed());
        QThread::msleep(10);
    }
    return std::nullopt;
}
