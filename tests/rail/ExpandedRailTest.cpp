// The expanded side and top rails: where everything stands, which alert
// cards show, selection through the strip, the strip's controls and the
// drag that hides the rail.
#include "PlainText.h"
#include "Slowdown.h"
#include "rail/EdgeNotificationCard.h"
#include "rail/ExpandedRail.h"
#include "rail/ExpandedToolStrip.h"
#include "rail/FloatingConnector.h"
#include "rail/ModuleDetailHeader.h"
#include "rail/ModuleDetailPanel.h"
#include "rail/ToolStripButton.h"
#include "rail/ToolStripControl.h"
#include "rail/TopExpandedRail.h"
#include "rail/TopExpandedToolStrip.h"
#include "core/AppRequests.h"
#include "core/RailLayout.h"

#include "RailTestSupport.h"
#include "WaitFor.h"

#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QJsonObject settings(std::initializer_list<std::pair<const char *, QJsonValue>> pairs)
{
    QJsonObject object;
    for (const auto &[key, value] : pairs)
        object.insert(QString::fromLatin1(key), value);
    return object;
}

ActivePrayerAlert prayer()
{
    return ActivePrayerAlert{PrayerTime{PrayerName::isha, QDateTime(QDate(2026, 3, 2), QTime(19, 0), QTimeZone::utc()), true}};
}

TEST(ExpandedRailTest, SideRailPlacesStripCardAndAlertsFromTheScreenEdge)
{
    for (const char *edge : {"left", "right"}) {
        RailFixture fixture(settings({{"railEdge", QString::fromLatin1(edge)}}));
        AppState &state = fixture.state;
        const bool left = state.railEdge() == RailEdge::left;
        ExpandedRail::Geometry g = ExpandedRail::geometry(state, QSizeF(441, 900));
        EXPECT_EQ(g.width, 441);
        EXPECT_EQ(g.frame.size(), QSizeF(441, 696));
        EXPECT_EQ(g.strip.center().x(), left ? 53 : 441 - 53);
        EXPECT_EQ(g.card.center().x(), left ? 266 : 441 - 266);
        EXPECT_EQ(g.card.width(), 318);
        EXPECT_EQ(g.card.height(), 500);
        EXPECT_EQ(g.focusCard.center().x(), g.card.center().x());

        // A prayer alert widens the rail by 354; its card takes the new column.
        state.setActivePrayerAlert(prayer());
        g = ExpandedRail::geometry(state, QSizeF(795, 900));
        EXPECT_EQ(g.width, 795);
        EXPECT_EQ(g.strip.center().x(), left ? 53 : 795 - 53);
        const double cardX = left ? 266 : 795 - 266;
        EXPECT_EQ(g.prayerCard.center().x(), left ? cardX + 159 + 12 + 166 : cardX - 159 - 12 - 166);
        EXPECT_EQ(g.prayerCard.size(), QSizeF(332, 82));
    }
}

TEST(ExpandedRailTest, DetailCardFollowsTheSelectedButtonWithinTheFrame)
{
    RailFixture fixture;
    AppState &state = fixture.state;
    const QSizeF panel(441, 900);
    // 11 modules: buttons 42 high, 8 apart, starting 10 + 16 down the frame.
    state.openModule(RailModule::today);
    ExpandedRail::Geometry g = ExpandedRail::geometry(state, panel);
    EXPECT_EQ(g.selectedY, 10 + 16 + 21);
    EXPECT_EQ(g.card.center().y() - g.frame.top(), 250 + 10) << "kept 10 inside the top";

    state.openModule(RailModule::nowPlaying);
    g = ExpandedRail::geometry(state, panel);
    EXPECT_EQ(g.selectedY, 10 + 16 + 21 + 10 * 50);
    EXPECT_EQ(g.card.bottom() - g.frame.top(), 696 - 10) << "kept 10 inside the bottom";

    EXPECT_EQ(ExpandedRail::geometry(state, QSizeF(441, 20)).card.height(), 0);
}

// Each alert card centres on its own module's button, whichever module the
// detail card beneath shows and on either edge: the focus and calendar
// cards lie over the detail card, header included.
TEST(ExpandedRailTest, EveryAlertCardCentresOnItsModulesButton)
{
    for (const char *edge : {"left", "right"}) {
        for (const RailModule selected : {RailModule::today, RailModule::calendar, RailModule::notes, RailModule::focus}) {
            RailFixture fixture(settings({{"railEdge", QString::fromLatin1(edge)}}));
            fixture.platform.appearance.setPrefersReducedMotion(true);
            AppState &state = fixture.state;
            state.openModule(selected);
            CalendarEvent event;
            event.title = QStringLiteral("Stand-up");
            state.setActiveCalendarAlert(event);
            state.setActivePrayerAlert(prayer());
            ActiveReminderAlert reminder;
            reminder.reminder.title = QStringLiteral("Call back");
            state.setActiveReminderAlert(reminder);
            state.setPomodoroAlertVisible(true);

            ExpandedRail rail(state);
            rail.resize(795, 900);
            rail.show();
            const ExpandedRail::Geometry g = ExpandedRail::geometry(state, QSizeF(rail.size()));
            for (const RailModule module :
                 {RailModule::focus, RailModule::calendar, RailModule::prayers, RailModule::reminders}) {
                const double button = g.frame.top() + ExpandedRail::buttonCenterY(state, g.layout, module);
                EXPECT_NEAR(QRectF(rail.notificationCard(module)->geometry()).center().y(), button, 1)
                    << rawValue(module).toStdString() << " over " << rawValue(selected).toStdString() << " on the "
                    << edge << " edge";
            }
        }
    }
}

TEST(ExpandedRailTest, DragAcrossTheRailHidesPastItsThresholds)
{
    EXPECT_FALSE(ExpandedRail::dragHides(QPointF(70, 0)));
    EXPECT_TRUE(ExpandedRail::dragHides(QPointF(71, 0)));
    EXPECT_FALSE(ExpandedRail::dragHides(QPointF(-100, 0)));
    EXPECT_TRUE(ExpandedRail::dragHides(QPointF(-111, 0)));
    EXPECT_FALSE(ExpandedRail::dragHides(QPointF(0, 400)));
    EXPECT_FALSE(TopExpandedRail::dragHides(QPointF(0, -70)));
    EXPECT_TRUE(TopExpandedRail::dragHides(QPointF(0, -71)));
    EXPECT_FALSE(TopExpandedRail::dragHides(QPointF(300, 200)));

    RailFixture fixture;
    fixture.state.expandPanel();
    ExpandedRail rail(fixture.state);
    rail.resize(441, 900);
    rail.show();
    ToolStripButton *notes = rail.toolStrip()->button(RailModule::notes);
    const QPointF start = notes->mapToGlobal(QPointF(10, 10));
    sendMouseAt(notes, QEvent::MouseButtonPress, start);
    sendMouseAt(notes, QEvent::MouseButtonRelease, start + QPointF(60, 0));
    EXPECT_TRUE(fixture.state.isExpanded());
    sendMouseAt(notes, QEvent::MouseButtonPress, start);
    sendMouseAt(notes, QEvent::MouseButtonRelease, start + QPointF(72, 0));
    EXPECT_FALSE(fixture.state.isExpanded());
}

// The regions a widget is asked to paint.
class PaintLog : public QObject
{
public:
    explicit PaintLog(QWidget *widget) { widget->installEventFilter(this); }
    QList<QRegion> regions;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent *>(event)->region());
        return false;
    }
};

TEST(ExpandedRailTest, AChangeOfStateRepaintsOnlyWhatItMoves)
{
    // The connector lies over the whole rail; repainting all of it for
    // every change of the state repainted the whole window each time.
    RailFixture fixture;
    fixture.state.expandPanel();
    ExpandedRail rail(fixture.state);
    rail.resize(441, 900);
    rail.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rail, scaledMs(5000)));
    auto *connector = rail.findChild<FloatingConnector *>();
    ASSERT_TRUE(connector);
    QCoreApplication::processEvents();
    PaintLog strip(rail.toolStrip());
    PaintLog line(connector);

    fixture.state.setTodayWeatherStatusMessage(QStringLiteral("Offline"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(strip.regions.isEmpty());
    EXPECT_TRUE(line.regions.isEmpty());

    // The line moving along the strip repaints where it was and where it
    // goes, not the rail's whole height.
    const double y = connector->y();
    connector->setPlacement(connector->module(), y + 40, fixture.state.railEdge());
    QCoreApplication::processEvents();
    ASSERT_FALSE(line.regions.isEmpty());
    const QRegion painted = line.regions.last();
    const int x = int(FloatingConnector::midX(fixture.state.railEdge(), connector->width(), RailLayout::scaleFactor()));
    EXPECT_TRUE(painted.contains(QPoint(x, int(y))));
    EXPECT_TRUE(painted.contains(QPoint(x, int(y) + 40)));
    qint64 area = 0;
    for (const QRect &r : painted)
        area += qint64(r.width()) * r.height();
    EXPECT_LT(area, qint64(connector->width()) * connector->height() / 4);
}

TEST(ExpandedRailTest, SideRailShowsEveryAlertCardBesideItsModule)
{
    RailFixture fixture;
    AppState &state = fixture.state;
    ExpandedRail rail(state);
    rail.resize(795, 900);
    rail.show();
    for (RailModule module : {RailModule::focus, RailModule::calendar, RailModule::prayers, RailModule::reminders})
        EXPECT_FALSE(rail.showsNotification(module));

    CalendarEvent event;
    event.title = QStringLiteral("Stand-up");
    state.setActiveCalendarAlert(event);
    state.setActivePrayerAlert(prayer());
    ActiveReminderAlert reminder;
    reminder.reminder.title = QStringLiteral("Call back");
    state.setActiveReminderAlert(reminder);
    state.setPomodoroAlertVisible(true);
    for (RailModule module : {RailModule::focus, RailModule::calendar, RailModule::prayers, RailModule::reminders})
        EXPECT_TRUE(rail.showsNotification(module));
    EXPECT_EQ(rail.notificationCard(RailModule::prayers)->size(), QSize(332, 82));

    state.setActiveCalendarAlert(std::nullopt);
    EXPECT_FALSE(rail.showsNotification(RailModule::calendar));
    EXPECT_TRUE(rail.showsNotification(RailModule::prayers));
}

TEST(ExpandedRailTest, TopRailShowsTheFirstAlertBesideTheCard)
{
    RailFixture fixture(settings({{"railEdge", QStringLiteral("top")}}));
    AppState &state = fixture.state;
    TopExpandedRail rail(state);
    rail.resize(1000, 700);
    rail.show();
    EXPECT_EQ(TopExpandedRail::expandedNotification(state), std::nullopt);
    TopExpandedRail::Geometry g = TopExpandedRail::geometry(state, QSizeF(1000, 700));
    EXPECT_EQ(g.card.center().x(), 500) << "alone, the card is centred";
    EXPECT_EQ(g.card.top(), 74 + 14);
    EXPECT_TRUE(g.notification.isEmpty());

    state.setPomodoroAlertVisible(true);
    state.setActivePrayerAlert(prayer());
    CalendarEvent event;
    event.title = QStringLiteral("Stand-up");
    state.setActiveCalendarAlert(event);
    EXPECT_EQ(TopExpandedRail::expandedNotification(state), std::optional(RailModule::calendar));
    ASSERT_NE(rail.shownNotification(), nullptr);
    EXPECT_EQ(rail.shownNotification()->module(), RailModule::calendar);
    g = TopExpandedRail::geometry(state, QSizeF(1000, 700));
    EXPECT_EQ(g.notification.left(), g.card.right() + 12);
    EXPECT_EQ(g.notification.top(), g.card.top());

    state.setActiveCalendarAlert(std::nullopt);
    EXPECT_EQ(TopExpandedRail::expandedNotification(state), std::optional(RailModule::prayers));
    state.setActivePrayerAlert(std::nullopt);
    EXPECT_EQ(TopExpandedRail::expandedNotification(state), std::optional(RailModule::focus));
}

// Folded and opened again before the card has come down: the first arrival
// stops rather than drive the effect the second one replaced.
TEST(ExpandedRailTest, TopRailShownAgainMidArrivalEndsWithTheCardInPlace)
{
    RailFixture fixture(settings({{"railEdge", QStringLiteral("top")}}));
    TopExpandedRail rail(fixture.state);
    rail.resize(1000, 700);
    rail.show();
    rail.hide();
    rail.show();
    ModuleDetailPanel *card = rail.detailPanel();
    EXPECT_TRUE(waitFor([&] { return card->graphicsEffect() == nullptr; }, 5000)) << "the arrival did not end";
    EXPECT_EQ(card->y() + card->glassRect().y(),
              TopExpandedRail::geometry(fixture.state, QSizeF(1000, 700)).card.toRect().y());
}

TEST(ExpandedRailTest, TopRailAtTheLargeSize)
{
    RailFixture fixture(settings({{"railEdge", QStringLiteral("top")}, {"railSize", QStringLiteral("large")}}));
    const TopExpandedRail::Geometry g = TopExpandedRail::geometry(fixture.state, QSizeF(1000, 900));
    EXPECT_EQ(g.strip.height(), 92.5);
    EXPECT_EQ(g.strip.left(), 20);
    EXPECT_EQ(g.card.size(), QSizeF(397.5, 625));
    // A 720 high screen gives a 684 high panel: the card keeps 10 free
    // below it rather than run past the panel.
    const TopExpandedRail::Geometry shortScreen = TopExpandedRail::geometry(fixture.state, QSizeF(1000, 684));
    EXPECT_EQ(shortScreen.card.size(), QSizeF(397.5, 684 - 92.5 - 14 - 10));
}

TEST(ExpandedRailTest, SelectingAModuleSwapsTheDetailPanelsContent)
{
    RailFixture fixture;
    fixture.platform.appearance.setPrefersReducedMotion(true);
    AppState &state = fixture.state;
    ExpandedRail rail(state);
    rail.resize(441, 900);
    rail.show();
    for (RailModule module : state.visibleRailModules()) {
        click(rail.toolStrip()->button(module));
        EXPECT_EQ(rail.detailPanel()->module(), module);
        EXPECT_EQ(rail.detailPanel()->header()->module(), module);
        EXPECT_FALSE(rail.detailPanel()->isSwapping());
        EXPECT_EQ(rail.connector()->module(), module);
    }
    // Each visit builds the content afresh.
    QWidget *before = rail.detailPanel()->content();
    click(rail.toolStrip()->button(RailModule::notes));
    click(rail.toolStrip()->button(RailModule::links));
    EXPECT_NE(rail.detailPanel()->content(), before);
}

TEST(ExpandedRailTest, StripControlsAndTheirColumn)
{
    RailFixture fixture;
    AppState &state = fixture.state;
    ExpandedToolStrip strip(state, RailLayout::sideToolbarLayout(900, 11, true));
    strip.resize(74 + 48, 676 + 48);
    strip.show();
    ASSERT_NE(strip.minimizeAllAppsControl(), nullptr);
    const QRect column = strip.minimizeAllAppsControl()->geometry().united(strip.settingsControl()->geometry());
    EXPECT_EQ(column.height(), 94);
    EXPECT_EQ(strip.settingsControl()->geometry().bottom() + 1, int(strip.glassRect().bottom() - 16));

    fixture.platform.otherApplications.visibleApplications = 3;
    click(strip.minimizeAllAppsControl());
    EXPECT_EQ(fixture.platform.otherApplications.calls, 1);
    EXPECT_EQ(::plain(state.systemAccessStatusMessage()), u"Hid 3 apps.");
    EXPECT_EQ(state.systemAccessStatusTint(), StatusTint::success);
    fixture.platform.otherApplications.visibleApplications = 0;
    click(strip.minimizeAllAppsControl());
    EXPECT_EQ(state.systemAccessStatusMessage(), u"No visible apps were found.");
    EXPECT_EQ(state.systemAccessStatusTint(), StatusTint::secondary);

    QSignalSpy settingsRequests(&AppRequests::instance(), &AppRequests::showTovikSettings);
    click(strip.settingsControl());
    EXPECT_EQ(settingsRequests.size(), 1);
    EXPECT_FALSE(state.isExpanded()) << "Settings leaves the rail as it is";

    const int nowPlayingQueries = fixture.platform.mediaPlayers.listings;
    click(strip.refreshControl());
    EXPECT_GT(fixture.platform.mediaPlayers.listings, nowPlayingQueries) << "Refresh reached now playing";

    // Switched off: gone from both strips at once, and the column shrinks.
    TopExpandedToolStrip top(state);
    top.resize(900, 74 + 48);
    top.show();
    ASSERT_NE(top.minimizeAllAppsControl(), nullptr);
    state.setShowMinimizeAllAppsButton(false);
    EXPECT_EQ(strip.minimizeAllAppsControl(), nullptr);
    EXPECT_EQ(top.minimizeAllAppsControl(), nullptr);
    EXPECT_EQ(strip.refreshControl()->geometry().united(strip.settingsControl()->geometry()).height(), 60);
}

TEST(ExpandedRailTest, TopStripContentWidthMatchesTheLayout)
{
    for (double scale : {1.0, 1.25}) {
        for (int count : {1, 5, 11}) {
            for (bool minimize : {true, false}) {
                RailLayout::setScaleFactor(scale);
                EXPECT_DOUBLE_EQ(TopExpandedToolStrip::contentWidth(count, minimize ? 3 : 2, scale) + 28,
                                 RailLayout::topToolbarContentWidth(count, minimize))
                    << count << " at " << scale;
            }
        }
    }
    RailLayout::setScaleFactor(1.0);
    EXPECT_EQ(TopExpandedToolStrip::contentWidth(1, 3, 1.0) + 28, 221);
}

} // namespace

namespace {

// The first and last columns where anything is painted.
std::pair<int, int> inkColumns(const QImage &image)
{
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

// In a right-to-left layout the title column stands beside the symbol tile,
// mirrored, not at the far side of the header.
TEST(ExpandedRailTest, DetailHeaderMirrorsItsTitleColumnBesideTheTile)
{
    const int width = 520;
    QImage images[2];
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        // Arabic texts for the mirrored one, as the application shows them.
        RailFixture fixture(direction == Qt::RightToLeft ? settings({{"appLanguage", QStringLiteral("arabic")}})
                                                         : QJsonObject());
        ModuleDetailHeader header(RailModule::notes);
        header.setLayoutDirection(direction);
        header.resize(width, header.heightForWidth(width));
        images[direction == Qt::RightToLeft] = header.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        if (const QByteArray folder = qgetenv("AMVO_SCREENSHOT_DIR"); !folder.isEmpty())
            images[direction == Qt::RightToLeft].save(QString::fromLocal8Bit(folder) + u"/detail-header-"
                                                      + (direction == Qt::RightToLeft ? u"rtl" : u"ltr") + u".png");
    }
    const auto [ltrFirst, ltrLast] = inkColumns(images[0]);
    const auto [rtlFirst, rtlLast] = inkColumns(images[1]);
    ASSERT_LT(ltrLast, width - 1);
    // The tile's outer edge is the mirror of the other's, and the texts end
    // beside the tile, not at the far side of the header.
    EXPECT_NEAR(rtlLast, width - 1 - ltrFirst, 2);
    EXPECT_GT(rtlFirst, width / 3);
}

} // namespace
