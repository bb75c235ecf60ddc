// Every card, settings page and tour page at the standard rail size, in
// English and in Arabic, with data of realistic length in both scripts:
// a text that is meant to shrink is never cut before it has, and a cut text
// ends in its ellipsis where it reads to.
#include "ViewWalk.h"

#include "DayCardSamples.h"
#include "FakePlatform.h"

#include "cards/ModuleCards.h"
#include "core/RailLayout.h"
#include "kit/KitLook.h"
#include "kit/RailPainting.h"
#include "services/TovikUpdateController.h"
#include "settings/OnboardingView.h"
#include "settings/SettingsView.h"
#include "state/AppState.h"
#include "theme/TovikInterfaceFont.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QPainter>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// The one-line texts that shrink before they are cut, and how far.
const QList<ViewChecks::ShrinkingText> shrinking{
    {QStringLiteral("today.greeting"), 0.74},
    {QStringLiteral("calendar.timeRange"), 0.78},
    {QStringLiteral("calendar.startTime"), 0.6},
    {QStringLiteral("wallpapers.refresh"), 0.85},
    {QStringLiteral("wallpapers.folder"), 0.78},
    {QStringLiteral("wallpapers.set"), 0.82},
    {QStringLiteral("tabs.title."), 0.82},
    {QStringLiteral("notes.folder"), 0.82},
    {QStringLiteral("notes.toggle"), 0.82},
    {QStringLiteral("reminders.row"), 0.82, RailPainting::font(11, QFont::DemiBold)},
    {QStringLiteral("soundscapes.mix."), 0.82, RailPainting::font(11, QFont::Bold)},
    {QStringLiteral("AmbientSoundTile"), 0.75, RailPainting::font(12, QFont::Bold)},
    {QStringLiteral("FavoriteLinkTile"), 0.72, RailPainting::font(11, QFont::Bold)},
    {QStringLiteral("FileTrayDropZone"), 0.78, RailPainting::font(11, QFont::DemiBold)},
};

// Shared by the card, settings and tour tests. Objects at namespace scope in one source file are
// initialised in the order they are defined, so this list has to stay below the shrinking texts it
// hands to its first check.
const QList<ViewWalk::Check> fitChecks{ViewChecks::shrinksBeforeCut(shrinking), ViewChecks::ellipsisAtTextEnd(),
                                       ViewChecks::cutOnlyWhenItsRowIsFull(), ViewChecks::wholeLinesInside()};

// English is the case with no language key at all: only Arabic writes the two language settings,
// the second as a list because it holds languages in order of preference. The rail size is written
// for both, so the two languages are measured at the same size.
QJsonObject settings(bool arabic)
{
    QJsonObject result{{QStringLiteral("railSize"), QStringLiteral("standard")}};
    if (arabic) {
        result.insert(QStringLiteral("appLanguage"), QStringLiteral("arabic"));
        result.insert(QStringLiteral("AppleLanguages"), QJsonArray{QStringLiteral("ar")});
    }
    return result;
}

// Marked as a favourite, since the texts expected to shrink include those of the favourite link
// tiles.
SavedLink link(const QString &title, const QString &url, const QDateTime &now)
{
    SavedLink each;
    each.id = QUuid::createUuid();
    each.title = title;
    each.url = url;
    each.dateAdded = now;
    each.isFavorite = true;
    return each;
}

// Title and value carry the same long text, so whichever of the two a row shows is long enough to
// test the cut.
ClipboardItem copied(const QString &text, const QDateTime &now)
{
    ClipboardItem item;
    item.id = QUuid::createUuid();
    item.kind = ClipboardItemKind::text;
    item.title = text;
    item.value = text;
    item.dateAdded = now;
    return item;
}

// The day cards' samples, made as long as users make them, in both scripts.
void fillLong(AppState &state, const QDateTime &now)
{
    // The samples go in first because the events and notes below are read back, extended or
    // retitled, and set again. Run later, the fill could undo those changes.
    DayCardSamples::fill(state, now);
    QList<CalendarEvent> events = state.calendarEvents();
    // Both events start after the given time: with the card test's clock at 10:20, this one begins
    // at 11:20 and the Arabic one at 12:20.
    events.append(DayCardSamples::event(QStringLiteral("long"),
                                        QStringLiteral("Quarterly planning with the design, research and mobile teams"),
                                        now.addSecs(3600), 90));
    events.append(DayCardSamples::event(QStringLiteral("arabic"), QStringLiteral("اجتماع مراجعة خطة الربع الثاني مع فريق التصميم"),
                                        now.addSecs(2 * 3600), 45));
    state.setCalendarEvents(events);

    QList<AppleNoteItem> notes = state.appleNotes();
    // Two titles are overwritten by index, so the list needs at least two notes. With fewer, it is
    // set back as it was read.
    if (notes.size() > 1) {
        notes[0].title = QStringLiteral("ملاحظات رحلة أبها: ما يجب أخذه وما يجب تركه في البيت");
        notes[1].title = QStringLiteral("Meeting notes from the quarterly planning review with the design team");
    }
    state.setAppleNotes(notes);

    // Links and clipboard items are set outright rather than added to what the state holds: one
    // English and one Arabic text in each list.
    state.setLinks({link(QStringLiteral("The team's shared planning wiki"), QStringLiteral("https://wiki.example.org/"), now),
                    link(QStringLiteral("دليل الموظفين الجدد في الشركة"), QStringLiteral("https://example.org/guide"), now)});
    state.setClipboardItems({copied(QStringLiteral("Pick up the parcel from the post office before six on Thursday"), now),
                             copied(QStringLiteral("تذكير: إرسال الفاتورة إلى المحاسب قبل نهاية الأسبوع القادم"), now)});
    state.setWallpaperLocalFolderName(QStringLiteral("Family photos from the summer trip to Abha"));
}

class TextFitWalkScene : public testing::Test
{
protected:
    // The direction and the font belong to the whole application and outlive the fixture. Without
    // this, a test run after an Arabic one in the same process would start right to left and in
    // the Arabic face.
    void TearDown() override
    {
        QApplication::setLayoutDirection(Qt::LeftToRight);
        QApplication::setFont(TovikInterfaceFont::font(QStringLiteral("en")));
    }

    // All four settings reach beyond a single widget, so the tests call this before they build the
    // state and the views. The scale factor and the light look are set on every call, whatever an
    // earlier test in the process left behind.
    static void enter(bool arabic)
    {
        QApplication::setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        // The face the program takes for the language at launch.
        QApplication::setFont(TovikInterfaceFont::font(arabic ? QStringLiteral("ar") : QStringLiteral("en")));
        RailLayout::setScaleFactor(1.0);
        KitLook::apply(TovikColorScheme::light);
    }
};

// A fixture without a parameter, for the test of the ellipsis check, which sets a direction on its
// own widget and does not call enter.
class TextFitWalkTest : public TextFitWalkScene
{
};

// One card in one language: a test of its own, so the walk spreads over
// the processors and no one test runs long.
struct CardInLanguage
{
    RailModule module;
    bool arabic;
};

// Pairs each module with both languages, English first. The pair also makes the test's name, so
// each pair may appear only once.
std::vector<CardInLanguage> everyCard()
{
    std::vector<CardInLanguage> result;
    for (const bool arabic : {false, true}) {
        for (const RailModule module : allCases<RailModule>())
            result.push_back({module, arabic});
    }
    return result;
}

class TextFitWalkCardTest : public TextFitWalkScene, public testing::WithParamInterface<CardInLanguage>
{
};

TEST_P(TextFitWalkCardTest, ShrinksBeforeItCutsAndCutsAtTheTextsEnd)
{
    ModuleCards::install();
    const auto [module, arabic] = GetParam();
    enter(arabic);
    FakePlatform platform(settings(arabic));
    // The clock is set before the state is built, and the samples take their times from the same
    // clock, so both agree on what now is.
    platform.clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(10, 20)));
    QTemporaryDir records;
    // Locals are destroyed in reverse order, and this order relies on it: the card goes before the
    // state it shows, and the state before its records folder and the platform whose ports it was
    // given.
    AppState state(platform.ports(), records.path());
    fillLong(state, platform.clock.now());
    const std::unique_ptr<QWidget> card = ViewWalk::laidOutCard(module, state);
    // A module that yields no card has nothing to walk, and its test passes.
    if (!card)
        return;
    ViewWalk walk(*card, Qt::white);
    // Faults are gathered and expected empty once at the end, so one run lists all of them instead
    // of stopping at the first.
    QStringList faults;
    for (const QString &fault : walk.run(fitChecks))
        faults.append(QStringLiteral("%1 (%2): %3").arg(rawValue(module), arabic ? u"Arabic" : u"English", fault));
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryCard, TextFitWalkCardTest, testing::ValuesIn(everyCard()),
                         [](const testing::TestParamInfo<CardInLanguage> &each) {
                             // Test names must be unique within the suite and hold only letters,
                             // digits and underscores, so the module's raw value has to keep to
                             // those characters.
                             return rawValue(each.param.module).toStdString()
                                 + (each.param.arabic ? "_arabic" : "_english");
                         });

class TextFitWalkSettingsTest : public TextFitWalkScene, public testing::WithParamInterface<bool>
{
};

TEST_P(TextFitWalkSettingsTest, EveryPageAndTourPageShrinksBeforeItCuts)
{
    const bool arabic = GetParam();
    QStringList faults;
    enter(arabic);
    FakePlatform platform(settings(arabic));
    QTemporaryDir records;
    AppState state(platform.ports(), records.path());
    TovikUpdateController updates;
    for (const TovikSettingsPage page : allCases<TovikSettingsPage>()) {
        // Each page gets a new view of the same fixed size, so nothing laid out for the page
        // before is walked again.
        SettingsView view(state, updates);
        view.setFixedSize(860, 640);
        view.show();
        view.setSelectedPage(page);
        ViewWalk::settle();
        ViewWalk walk(view, Qt::white);
        for (const QString &fault : walk.run(fitChecks))
            faults.append(QStringLiteral("settings %1 (%2): %3").arg(rawValue(page), arabic ? u"Arabic" : u"English", fault));
    }
    OnboardingView tour([] {});
    // Each page where it comes to rest.
    tour.setReducesMotion([] { return true; });
    tour.show();
    for (int index = 0; index < tour.pages().size(); ++index) {
        // The tour is one view kept for all pages and already shows its first page, so it moves on
        // only before the later ones: for four pages, three steps forward.
        if (index > 0)
            tour.goForward();
        ViewWalk::settle();
        ViewWalk walk(tour, Qt::white);
        for (const QString &fault : walk.run(fitChecks))
            faults.append(
                QStringLiteral("tour page %1 (%2): %3").arg(index + 1).arg(arabic ? u"Arabic" : u"English", fault));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TextFitWalkSettingsTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &each) {
                             return std::string(each.param ? "arabic" : "english");
                         });

// A line cut at its end, as it should be, or at its start.
class CutLine : public QWidget
{
public:
    // The width must stay too small for either sample text. A text that fits comes back from the
    // eliding whole, and with no ellipsis at the wrong end the check would have nothing to report.
    CutLine(QString text, bool atEnd) : m_text(std::move(text)), m_atEnd(atEnd) { resize(120, 24); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Right and left here mean the end and the start of the string in reading order, not sides
        // of the widget, so an Arabic line cut at its end has its ellipsis on the left. The
        // painter starts with the widget's font, the one measured here.
        const QString line = QFontMetricsF(font()).elidedText(m_text, m_atEnd ? Qt::ElideRight : Qt::ElideLeft, width());
        RailPainting::drawLine(painter, QRectF(rect()), line, Qt::AlignVCenter | Qt::AlignLeading);
    }

private:
    QString m_text;
    bool m_atEnd;
};

TEST_F(TextFitWalkTest, TheEllipsisCheckTellsTheWrongEndInEitherWindow)
{
    // Each text runs against its window: Arabic in a left-to-right one, English in a right-to-left
    // one. A check that took the end from the window's direction instead of the text's would get
    // both wrong.
    const struct
    {
        Qt::LayoutDirection window;
        const char *text;
    } cases[] = {
        {Qt::LeftToRight, "ملاحظات رحلة أبها: ما يجب أخذه وما يجب تركه في البيت"},
        {Qt::RightToLeft, "Pick up the parcel from the post office before six"},
    };
    for (const auto &each : cases) {
        for (const bool atEnd : {false, true}) {
            CutLine line(QString::fromUtf8(each.text), atEnd);
            // Set on the widget alone, so the application's direction stays untouched.
            line.setLayoutDirection(each.window);
            line.show();
            ViewWalk::settle();
            ViewWalk walk(line, Qt::white);
            // The line itself is the root, which the walk leaves out; its
            // check runs on it directly.
            QStringList faults;
            ViewChecks::ellipsisAtTextEnd()(walk, &line, faults);
            // Tests the check both ways: a line cut at its end must give no fault, and the same
            // line cut at its start must give at least one.
            EXPECT_EQ(faults.isEmpty(), atEnd) << each.text << faults.join(u'\n').toStdString();
        }
    }
}

} // namespace
