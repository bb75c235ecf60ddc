// The real program's controls under the real pointer on a private desktop:
// the wheel over the settings page's slider scrolls the page until the
// slider is chosen, and the reminder composer's date field opens its
// calendar under it.
#include "AmvoSession.h"
#include "Monkey.h"
#include "PrivateDesktop.h"
#include "SeededHome.h"
#include "Slowdown.h"
#include "XTestInput.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

bool stateSays(TestHookClient &hook, const char *key)
{
    const std::optional<QJsonObject> state = hook.command(QStringLiteral("state"));
    return state && state->value(QLatin1StringView(key)).toBool();
}

// The first control of a window of the role that the test picks, once the
// program is still.
std::optional<Monkey::Control> controlOf(Monkey &look, const QString &role,
                                         const std::function<bool(const Monkey::Control &)> &wanted,
                                         QRect *windowGeometry = nullptr)
{
    const std::optional<QList<Monkey::Window>> windows = look.settledWindows();
    if (!windows)
        return std::nullopt;
    for (const Monkey::Window &window : *windows) {
        if (window.role != role)
            continue;
        if (windowGeometry)
            *windowGeometry = window.geometry;
        for (const Monkey::Control &control : window.controls) {
            if (wanted(control))
                return control;
        }
    }
    return std::nullopt;
}

std::function<bool(const Monkey::Control &)> named(const QString &name)
{
    return [name](const Monkey::Control &control) { return control.objectName == name; };
}

struct ControlsInAmvo : testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(home.write({}));
        ASSERT_TRUE(desktop.start()) << qPrintable(desktop.error());
        amvo = std::make_unique<AmvoSession>(home, desktop.display(), QStringLiteral(AMVO_BINARY));
        ASSERT_TRUE(amvo->start()) << qPrintable(amvo->error());
        input = std::make_unique<XTestInput>(desktop.display());
        look = std::make_unique<Monkey>(amvo->hook(), *input, 0);
    }

    void TearDown() override
    {
        if (!amvo)
            return;
        EXPECT_EQ(amvo->terminate(scaledMs(60000)), std::optional<int>(0));
        EXPECT_TRUE(amvo->faultReports().isEmpty()) << qPrintable(amvo->faultReports().join(u'\n'));
    }

    QTemporaryDir folder;
    SeededHome home{folder.path() + QStringLiteral("/home")};
    PrivateDesktop desktop;
    std::unique_ptr<AmvoSession> amvo;
    std::unique_ptr<XTestInput> input;
    std::unique_ptr<Monkey> look;
};

TEST_F(ControlsInAmvo, TheWheelOverTheMenuOpenTimeSliderScrollsTheSettingsPageUntilTheSliderIsChosen)
{
    TestHookClient &hook = amvo->hook();
    ASSERT_TRUE(hook.command(QStringLiteral("openSettings"), {{QStringLiteral("page"), QStringLiteral("general")}}));
    QRect window;
    std::optional<Monkey::Control> slider;
    const QDeadlineTimer found(scaledMs(30000));
    for (;;) {
        ASSERT_FALSE(found.hasExpired()) << "the Menu open time slider never came into sight";
        const std::optional<Monkey::Control> seen =
            controlOf(*look, QStringLiteral("settings"), named(QStringLiteral("general.hold")), &window);
        // Whole in sight, and the page as far down as it goes (or the
        // slider high enough on it that a turn up keeps it in sight).
        if (seen && seen->visible.height() >= 16 && slider && seen->visible == slider->visible)
            break;
        if (seen && seen->visible.height() >= 16 && seen->visible.bottom() < window.center().y())
            break;
        slider = seen;
        if (!window.isEmpty()) {
            // Down the page, over its margin left of the cards, where
            // nothing takes the wheel.
            input->scroll(QPoint(window.left() + 250, window.top() + 120), 1);
            input->sync();
        }
        QThread::msleep(150);
    }
    slider = controlOf(*look, QStringLiteral("settings"), named(QStringLiteral("general.hold")));
    ASSERT_TRUE(slider);
    const QString value = slider->text;
    ASSERT_FALSE(value.isEmpty());

    // Over the slider, the wheel moves the page up, not the value.
    input->move(slider->visible.center());
    input->sync();
    input->scroll(slider->visible.center(), -1);
    input->sync();
    std::optional<Monkey::Control> after;
    const QDeadlineTimer scrolled(scaledMs(15000));
    do {
        QThread::msleep(100);
        after = controlOf(*look, QStringLiteral("settings"), named(QStringLiteral("general.hold")));
    } while (after && after->visible.top() == slider->visible.top() && !scrolled.hasExpired());
    EXPECT_TRUE(!after || after->visible.top() > slider->visible.top()) << "the page did not scroll under the pointer";
    // Back in sight by a turn over the margin, to read it.
    if (!after || after->visible.height() < 16) {
        input->scroll(QPoint(window.left() + 250, window.top() + 120), 1);
        input->sync();
        QThread::msleep(300);
        after = controlOf(*look, QStringLiteral("settings"), named(QStringLiteral("general.hold")));
    }
    ASSERT_TRUE(after) << "the slider did not come back into sight";
    EXPECT_EQ(after->text, value) << "the wheel changed the menu open time";
    EXPECT_FALSE(after->hasFocus);

    // Chosen with a click on its knob, the slider takes the wheel.
    const std::optional<Monkey::Control> chosen = [&] {
        input->click(after->visible.center());
        input->sync();
        QThread::msleep(200);
        return controlOf(*look, QStringLiteral("settings"), named(QStringLiteral("general.hold")));
    }();
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(chosen->hasFocus) << "a click did not choose the slider";
    input->scroll(chosen->visible.center(), 1);
    input->sync();
    std::optional<Monkey::Control> turned;
    const QDeadlineTimer changed(scaledMs(15000));
    do {
        QThread::msleep(100);
        turned = controlOf(*look, QStringLiteral("settings"), named(QStringLiteral("general.hold")));
    } while (turned && turned->text == chosen->text && !changed.hasExpired());
    ASSERT_TRUE(turned);
    EXPECT_NE(turned->text, chosen->text) << "the chosen slider did not take the wheel";
    EXPECT_EQ(turned->visible.top(), chosen->visible.top()) << "the page scrolled under a chosen slider";
}

TEST_F(ControlsInAmvo, TheReminderComposersCalendarOpensUnderItsDateField)
{
    TestHookClient &hook = amvo->hook();
    // Opened as from the tray menu; the pointer then waits over the panel
    // so the rail stays open.
    std::optional<Monkey::Control> add;
    QRect panel;
    const QDeadlineTimer opening(scaledMs(30000));
    while (!(add && stateSays(hook, "expanded"))) {
        ASSERT_FALSE(opening.hasExpired()) << "the Reminders card did not open";
        if (!stateSays(hook, "expanded")) {
            ASSERT_TRUE(hook.command(QStringLiteral("openModule"), {{QStringLiteral("module"), QStringLiteral("reminders")}}));
        }
        add = controlOf(*look, QStringLiteral("rail"), named(QStringLiteral("reminders.add")), &panel);
        if (add)
            input->move(add->visible.center() + QPoint(0, 40));
        else
            QThread::msleep(100);
    }
    input->click(add->visible.center());
    input->sync();
    std::optional<Monkey::Control> field;
    const QDeadlineTimer composing(scaledMs(15000));
    while (!field && !composing.hasExpired()) {
        QThread::msleep(100);
        field = controlOf(*look, QStringLiteral("rail"), [](const Monkey::Control &control) {
            return control.className == u"KitDateField" && control.enabled && control.visible.height() >= 20;
        });
    }
    ASSERT_TRUE(field) << "no date field in the composer";
    const std::optional<Monkey::Control> title = controlOf(*look, QStringLiteral("rail"), named(QStringLiteral("reminders.title")));
    ASSERT_TRUE(title);

    // The chevron, at the field's trailing end.
    input->click(QPoint(field->visible.right() - 10, field->visible.center().y()));
    input->sync();
    std::optional<Monkey::Control> popup;
    const QDeadlineTimer opened(scaledMs(15000));
    while (!popup && !opened.hasExpired()) {
        QThread::msleep(100);
        popup = controlOf(*look, QStringLiteral("rail"), named(QStringLiteral("kit.datePopup")));
    }
    ASSERT_TRUE(popup) << "the calendar did not open";
    EXPECT_GT(popup->visible.top(), field->visible.bottom()) << "the calendar opened over its field";
    EXPECT_GT(popup->visible.top(), title->visible.bottom()) << "the calendar covers the composer's title";
    EXPECT_TRUE(panel.contains(popup->visible)) << "the calendar runs past the rail's window";
}

} // namespace
