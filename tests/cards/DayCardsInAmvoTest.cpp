// The day cards in the running application: the application's own wiring
// (the Linux platform, the delegate, the rail shell and the cards, exactly
// as main() puts them together) on the X server, with the user's data in
// real files, driven by the real pointer through XTest. The card's widgets
// are then read in this same process.
#include "FileContents.h"
#include "Slowdown.h"
#include "app/AppDelegate.h"
#include "app/RailShell.h"
#include "cards/calendar/CalendarCard.h"
#include "kit/KitText.h"
#include "cards/ModuleCards.h"
#include "cards/notes/NotesCard.h"
#include "base/Preferences.h"
#include "platform/linux/LinuxPlatform.h"
#include "rail/ToolStripButton.h"
#include "state/AppState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>

namespace {

// The pointer of the X server, moved and clicked as a user's hand would,
// from a connection of its own.
class Pointer
{
public:
    Pointer() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~Pointer() { xcb_disconnect(m_connection); }
    Pointer(const Pointer &) = delete;
    Pointer &operator=(const Pointer &) = delete;

    void moveTo(QPoint at) { fake(XCB_MOTION_NOTIFY, 0, at); }
    void click(QPoint at)
    {
        moveTo(at);
        fake(XCB_BUTTON_PRESS, 1, at);
        fake(XCB_BUTTON_RELEASE, 1, at);
    }

private:
    void fake(uint8_t type, uint8_t detail, QPoint at)
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME, root, int16_t(at.x()), int16_t(at.y()), 0);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t *m_connection;
};

QString dataHome()
{
    return qEnvironmentVariable("XDG_DATA_HOME");
}

// A calendar holding one event that runs now, so it belongs to today.
void writeEventRunningNow(const QString &title)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString format = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
    const QString ics = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Amvo tests//EN\r\n"
                                       "BEGIN:VEVENT\r\nUID:proof-event@amvo.test\r\nDTSTAMP:%1\r\n"
                                       "DTSTART:%2\r\nDTEND:%3\r\nSUMMARY:%4\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                            .arg(now.toString(format), now.addSecs(-60).toString(format),
                                 now.addSecs(1800).toString(format), title);
    writeFile(dataHome() + QStringLiteral("/calendars/personal/proof-event.ics"), ics.toUtf8());
}

// Every widget of the application's windows.
template <typename T>
QList<T *> everywhere()
{
    QList<T *> found;
    for (QWidget *window : QApplication::topLevelWidgets())
        found += window->findChildren<T *>();
    return found;
}

ToolStripButton *stripButton(RailModule module)
{
    for (ToolStripButton *button : everywhere<ToolStripButton>()) {
        if (button->module() == module && button->isVisible())
            return button;
    }
    return nullptr;
}

// A visible text of a card of type Card that reads exactly text.
template <typename Card>
bool cardShows(const QString &text)
{
    for (Card *card : everywhere<Card>()) {
        if (!card->isVisible())
            continue;
        for (KitText *shown : card->template findChildren<KitText *>()) {
            if (shown->text() == text && shown->isVisibleTo(card))
                return true;
        }
    }
    return false;
}

// A note tile of a visible Notes card titled text.
bool tileShows(const QString &text)
{
    for (NotesCard *card : everywhere<NotesCard>()) {
        if (!card->isVisible())
            continue;
        for (QWidget *tile : card->findChildren<QWidget *>()) {
            if (tile->inherits("AppleNoteCard") && tile->accessibleName() == text && tile->isVisibleTo(card))
                return true;
        }
    }
    return false;
}

class DayCardsInAmvoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        m_platform = std::make_unique<LinuxPlatform>();
        ModuleCards::install([this] { m_platform->openNotesFolder(); });
        // No first-run tour over the rail, and no module that would fetch
        // from the web services (weather and prayer times).
        m_platform->ports().preferences->setValue(AppDelegate::onboardingCompletedKey, true);
        m_platform->ports().preferences->setValue(QStringLiteral("hiddenRailModules"),
                                                  QJsonArray{QStringLiteral("today"), QStringLiteral("prayers")});
        m_delegate = std::make_unique<AppDelegate>(m_platform->ports());
        m_delegate->setRailPanelSetFactory(
            [](AppState &state, const PlatformPorts &ports) -> std::unique_ptr<RailPanelSet> {
                return std::make_unique<RailShell>(state, ports);
            });
    }

    void TearDown() override
    {
        if (m_delegate)
            m_delegate->applicationWillTerminate();
        m_delegate.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModuleCards::install();
        m_platform.reset();
    }

    // Expands the rail with the pointer at the right edge, then chooses the
    // module with a click on its strip button.
    void chooseModule(RailModule module)
    {
        AppState &state = *m_delegate->state();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        if (!state.isExpanded()) {
            m_pointer.moveTo(QPoint(screen.right(), screen.center().y()));
            ASSERT_TRUE(QTest::qWaitFor([&] { return state.isExpanded(); }, scaledMs(5000))) << "the rail never expanded";
        }
        ToolStripButton *button = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (button = stripButton(module)) != nullptr; }, scaledMs(5000)));
        // Let the rail finish sliding in before aiming at a button.
        QPoint target;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QPoint now = button->mapToGlobal(button->rect().center());
                const bool settled = now == target;
                target = now;
                QTest::qWait(50);
                return settled;
            },
            scaledMs(5000)));
        m_pointer.click(target);
        ASSERT_TRUE(QTest::qWaitFor([&] { return state.selectedModule() == module; }, scaledMs(5000)))
            << "the click did not reach the strip button";
    }

    std::unique_ptr<LinuxPlatform> m_platform;
    std::unique_ptr<AppDelegate> m_delegate;
    Pointer m_pointer;
};

} // namespace

TEST_F(DayCardsInAmvoTest, CalendarAndNotesCardsShowTheUsersEventAndNote)
{
    const QString title = QStringLiteral("Budget review with Hana");
    writeEventRunningNow(title);
    const QString noteTitle = QStringLiteral("Weekly groceries");
    writeFile(dataHome() + QStringLiteral("/Amvo/Notes/groceries.md"),
              QStringLiteral("# %1\n\nMilk, dates, cardamom.\n").arg(noteTitle).toUtf8());
    ASSERT_EQ(m_delegate->applicationDidFinishLaunching(), AppDelegate::LaunchOutcome::started);

    chooseModule(RailModule::calendar);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cardShows<CalendarCard>(title); }, scaledMs(10000)))
        << "the event's title is not in the Calendar card";

    chooseModule(RailModule::notes);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tileShows(noteTitle); }, scaledMs(10000)))
        << "the note's title is not in the Notes card";
}
