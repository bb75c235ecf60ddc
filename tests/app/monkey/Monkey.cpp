#include "Monkey.h"

#include "TestHookClient.h"
#include "XTestInput.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QThread>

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

QRect rectOf(const QJsonValue &value)
{
    const QJsonArray numbers = value.toArray();
    return QRect(numbers.at(0).toInt(), numbers.at(1).toInt(), numbers.at(2).toInt(), numbers.at(3).toInt());
}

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

// Controls a run must not press: the one that quits the program.
bool isExcluded(const Monkey::Control &control)
{
    return control.objectName == u"quitAmvo";
}

} // namespace

Monkey::Monkey(TestHookClient &hook, XTestInput &input, quint64 seed)
    : m_hook(hook)
    , m_input(input)
    , m_random(seed)
{
}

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

quint32 Monkey::below(quint32 bound)
{
    return bound == 0 ? 0 : quint32(m_random() % bound);
}

bool Monkey::chance(int perThousand)
{
    return int(below(1000)) < perThousand;
}

QPoint Monkey::pointIn(const QRect &rect)
{
    // Mostly near the middle, where a control's active part usually is.
    if (chance(600))
        return rect.center();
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

void Monkey::note(const QString &kind, const QString &description)
{
    ++m_kinds[kind];
    m_log.append(QStringLiteral("#%1 %2: %3").arg(m_actions).arg(kind, description));
    if (m_log.size() > 400)
        m_log.removeFirst();
}

QStringList Monkey::recentActions(int count) const
{
    return m_log.mid(std::max<qsizetype>(0, m_log.size() - count));
}

std::optional<QList<Monkey::Window>> Monkey::settledWindows()
{
    // Still while two looks agree: no animation or load is moving it.
    QString previous;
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

bool Monkey::visitEverything(int actionsEach)
{
    const std::optional<QJsonObject> current = state();
    if (!current)
        return false;
    const auto actions = [&](const QString &role) {
        for (int i = 0; i < actionsEach; ++i) {
            ++m_actions;
            if (!actOnControl(role) || !ask(QStringLiteral("ping")))
                return false;
        }
        return true;
    };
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
    return ask(QStringLiteral("closeSettings")).has_value() && ask(QStringLiteral("closeTour")).has_value();
}

bool Monkey::openModule()
{
    const std::optional<QJsonObject> current = state();
    if (!current)
        return false;
    const QJsonArray modules = current->value(QStringLiteral("visibleModules")).toArray();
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
    const bool settings = chance(600);
    note(QStringLiteral("close"), settings ? QStringLiteral("settings") : QStringLiteral("tour"));
    return ask(settings ? QStringLiteral("closeSettings") : QStringLiteral("closeTour")).has_value();
}

std::optional<QPoint> Monkey::railEdgePoint()
{
    const std::optional<QJsonObject> current = state();
    const std::optional<QList<Window>> windows = settledWindows();
    if (!current || !windows)
        return std::nullopt;
    QRect panel;
    for (const Window &window : *windows) {
        if (window.role == u"rail") {
            panel = window.geometry;
            break;
        }
    }
    const QSize screen = m_input.screenSize();
    if (panel.isEmpty())
        panel = QRect(QPoint(0, 0), screen);
    const QString edge = current->value(QStringLiteral("railEdge")).toString();
    if (edge == u"left")
        return QPoint(0, panel.center().y());
    if (edge == u"top")
        return QPoint(panel.center().x(), 0);
    return QPoint(screen.width() - 1, panel.center().y());
}

bool Monkey::pointToEdge()
{
    const std::optional<QPoint> edge = railEdgePoint();
    if (!edge)
        return false;
    note(QStringLiteral("pointer to edge"), at(*edge));
    m_input.glide(m_input.pointer(), *edge, 6);
    return true;
}

bool Monkey::leaveRail()
{
    const QSize screen = m_input.screenSize();
    const QPoint middle(screen.width() / 2, screen.height() / 2);
    note(QStringLiteral("pointer away"), at(middle));
    m_input.glide(m_input.pointer(), middle, 6);
    // Long enough for the rail to fold away.
    QThread::msleep(700);
    return true;
}

bool Monkey::pressKey()
{
    const uint32_t keysym = keys[below(std::size(keys))];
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
    if (windows->isEmpty())
        return pointToEdge();

    // A popup or a modal window takes the input first, as it would a user's;
    // a visit keeps to the window it visits.
    QList<const Window *> candidates;
    for (const Window &window : *windows) {
        if (window.popup || window.modal || (!role.isEmpty() && window.role == role))
            candidates.append(&window);
    }
    if (candidates.isEmpty() || chance(120)) {
        candidates.clear();
        for (const Window &window : *windows)
            candidates.append(&window);
    }
    const Window &window = *candidates.at(qsizetype(below(quint32(candidates.size()))));

    QList<const Control *> controls;
    for (const Control &control : window.controls) {
        if (control.enabled && !control.visible.isEmpty() && !isExcluded(control))
            controls.append(&control);
    }
    if (controls.isEmpty() || chance(50)) {
        const QPoint point = pointIn(window.geometry);
        note(QStringLiteral("click anywhere"), window.className + u' ' + at(point));
        m_input.click(point);
        return true;
    }
    act(*controls.at(qsizetype(below(quint32(controls.size())))), window.className);
    return true;
}

void Monkey::act(const Control &control, const QString &where)
{
    const QPoint point = pointIn(control.visible);
    const QString name = describe(control) + QStringLiteral(" in ") + where + u' ' + at(point);
    if (control.input == u"text") {
        m_input.click(point);
        if (chance(700)) {
            const QString text = randomText();
            note(QStringLiteral("type"), name + QStringLiteral(" <- \"") + QString(text).replace(u'\n', QStringLiteral("\\n")) + u'"');
            m_input.type(text);
        } else {
            note(QStringLiteral("click"), name);
        }
        if (chance(300)) {
            note(QStringLiteral("key"), QStringLiteral("enter"));
            m_input.key(XTestInput::enter);
        }
        return;
    }
    if (control.input == u"scroll" && chance(700)) {
        int steps = 1 + int(below(6));
        if (chance(500))
            steps = -steps;
        const bool horizontal = chance(100);
        note(QStringLiteral("scroll"), name + QStringLiteral(" by %1%2").arg(steps).arg(horizontal ? "h" : ""));
        m_input.scroll(point, steps, horizontal);
        return;
    }
    const int roll = int(below(1000));
    if (roll < 740) {
        note(QStringLiteral("click"), name);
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
        const QSize screen = m_input.screenSize();
        const QPoint to(int(below(quint32(screen.width()))), int(below(quint32(screen.height()))));
        note(QStringLiteral("drag"), name + QStringLiteral(" to ") + at(to));
        m_input.move(point);
        m_input.press(XTestInput::left);
        m_input.glide(point, to, 12);
        m_input.release(XTestInput::left);
    } else {
        // A long press, then a short drag: the rail's reordering.
        const QPoint to = point + QPoint(int(below(120)) - 60, int(below(120)) - 60);
        note(QStringLiteral("long press"), name + QStringLiteral(" to ") + at(to));
        m_input.move(point);
        m_input.press(XTestInput::left);
        m_input.sync();
        QThread::msleep(650);
        m_input.glide(point, to, 8);
        m_input.release(XTestInput::left);
    }
}

bool Monkey::settle()
{
    for (int i = 0; i < 3; ++i)
        m_input.key(XTestInput::escape);
    // An edge alert that shows holds the rail as it is, by design.
    if (!ask(QStringLiteral("closeSettings")) || !ask(QStringLiteral("closeTour")) || !ask(QStringLiteral("dismissAlerts")))
        return false;
    const QSize screen = m_input.screenSize();
    m_input.glide(m_input.pointer(), QPoint(screen.width() / 2, screen.height() / 2), 6);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
        const std::optional<QJsonObject> current = state();
        if (!current)
            return false;
        if (!current->value(QStringLiteral("expanded")).toBool())
            return true;
        QThread::msleep(50);
    }
    m_failure = QStringLiteral("the rail stayed open 5 s after the pointer left it");
    return false;
}

std::optional<int> Monkey::millisecondsToExpandAtEdge(int limitMs)
{
    const std::optional<QPoint> edge = railEdgePoint();
    if (!edge)
        return std::nullopt;
    const QSize screen = m_input.screenSize();
    const QPoint inward(edge->x() == 0 ? 200 : edge->x() == screen.width() - 1 ? screen.width() - 200 : edge->x(),
                        edge->y() == 0 ? 200 : edge->y());
    m_input.move(inward);
    m_input.sync();
    QThread::msleep(300);
    m_input.glide(inward, *edge, 5);
    m_input.sync();
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() <= limitMs) {
        const std::optional<QJsonObject> current = m_hook.command(QStringLiteral("state"), {}, limitMs);
        if (!current)
            return std::nullopt;
        if (current->value(QStringLiteral("expanded")).toBool())
            return int(elapsed.elapsed());
        QThread::msleep(10);
    }
    return std::nullopt;
}
