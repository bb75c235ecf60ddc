// Walks every card, row, edge notification, settings page and tour page in
// the Arabic interface, with realistic data, and reads back every text that
// is painted or offered (tooltips, menu entries). The interface is fully
// Arabic when no run of Latin letters is left that is not a name, a unit
// symbol or the user's own data, and when every number is written in the
// one digit system of the interface.
#include "../cards/DayCardSamples.h"

#include "FakePlatform.h"
#include "TextRecorder.h"

#include "cards/links/LinksCard.h"
#include "cards/ModuleCards.h"
#include "cards/notes/NotesCard.h"
#include "cards/reminders/RemindersCard.h"
#include "cards/soundscapes/SoundscapeDisclosure.h"
#include "core/RailLayout.h"
#include "rail/CalendarEdgeNotification.h"
#include "rail/FocusEdgeNotification.h"
#include "rail/ModuleDetailPanel.h"
#include "rail/PrayerEdgeNotification.h"
#include "rail/ReminderEdgeNotification.h"
#include "rail/ExpandedRail.h"
#include "services/KeepAwakeManager.h"
#include "services/TovikUpdateController.h"
#include "settings/OnboardingView.h"
#include "settings/SettingsView.h"
#include "state/AppState.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// One text met during the walk. The check later judges the text and uses the place both to report
// it and to recognise tooltips.
struct Found
{
    // Built by collect(): the walk's label, then for a child its class name and a suffix. The
    // ending " tooltip" carries meaning, because untranslated() tests for it before excusing a
    // network message, so both places must change together.
    QString where;
    QString text;
};

// Each test builds an AppState on the fake platform, passes its widgets to collect(), which
// appends to found, and ends with expectArabicThroughout(), which judges the whole pile at once.
class ArabicInterfaceTextsTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ModuleCards::install();
        RailLayout::setScaleFactor(1.0);
    }

    void SetUp() override
    {
        // Layout direction and default locale belong to the process, not to the fixture, so
        // whatever is set here has to be put back in TearDown().
        QApplication::setLayoutDirection(Qt::RightToLeft);
        // The default locale for Saudi Arabia writes Arabic-Indic digits. A number formatted
        // through it would therefore show up in otherDigits(), which accepts only 0 to 9.
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
        // Saturday 14 March 2026, mid-morning: an event runs, one is next.
        platform.clock.setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 20), Qt::LocalTime).toUTC());
        platform.appearance.setPrefersReducedMotion(true);
        // No request leaves the machine: every web service is refused at a
        // closed loopback port, and its status line says so.
        platform.networkAccess.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9));
    }

    // Puts back the left-to-right direction and the C locale, so that tests of other fixtures in
    // the same process don't inherit the Arabic setup.
    void TearDown() override
    {
        QApplication::setLayoutDirection(Qt::LeftToRight);
        QLocale::setDefault(QLocale::c());
    }

    // Everything a widget shows: the texts painted when it is drawn, and
    // the tooltips, placeholders and menu entries of its visible children.
    void collect(QWidget &widget, const QString &where)
    {
        widget.show();
        // Each round handles pending events, then gives pool workers up to 20 ms to finish. What a
        // worker posts back is handled in the following round, which is why the two steps
        // alternate instead of running once each.
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents();
            QThreadPool::globalInstance()->waitForDone(20);
        }
        // Sized only after the event rounds, when layouts have had their chance to settle.
        // Rendering draws the child widgets too, so one pass records the painted texts of the
        // whole tree.
        TextRecorder recorder(widget.size());
        widget.render(&recorder);
        for (const DrawnText &drawn : recorder.texts())
            found.append({where, drawn.text});
        // findChildren() descends through all levels but leaves out the widget itself, whose own
        // tooltip counts as well; hence the prepend.
        QList<QWidget *> all = widget.findChildren<QWidget *>();
        all.prepend(&widget);
        for (QWidget *child : all) {
            // Visibility is asked relative to the walked widget, so children hidden on the current
            // page or in a closed section are skipped. The root is kept whatever the answer.
            if (!child->isVisibleTo(&widget) && child != &widget)
                continue;
            const QString name = where + u" / " + child->metaObject()->className();
            if (!child->toolTip().isEmpty())
                found.append({name + QStringLiteral(" tooltip"), child->toolTip()});
            // A line edit paints its placeholder only while it is empty, so the placeholder is
            // read directly and is found even when the field holds text.
            if (auto *line = qobject_cast<QLineEdit *>(child); line && !line->placeholderText().isEmpty())
                found.append({name + QStringLiteral(" placeholder"), line->placeholderText()});
            // A closed combo box paints just its current item; the remaining ones would go unread
            // without this loop.
            if (auto *combo = qobject_cast<QComboBox *>(child)) {
                for (int item = 0; item < combo->count(); ++item)
                    found.append({name + QStringLiteral(" item"), combo->itemText(item)});
            }
        }
        // Menus open on demand; their entries are shown all the same.
        for (QMenu *menu : widget.findChildren<QMenu *>()) {
            // No visibility test here, unlike for the children above, since a menu that hasn't
            // been opened is hidden. Separators bring empty texts, which neither check reports.
            for (QAction *action : menu->actions())
                found.append({where + QStringLiteral(" / menu"), action->text()});
        }
    }

    // The module opened as the user opens it; opening and showing start the
    // module's own fetches, so the data is seeded once they have run.
    void collectModule(AppState &state, RailModule module, const QString &where, const std::function<void()> &seed,
                       const std::function<void(QWidget *card)> &prepare = {})
    {
        // The order matters: open the module, show the panel, let its fetches end, seed, prepare,
        // then collect. Seeding earlier would let a late fetch result replace the samples.
        state.openModule(module);
        ModuleDetailPanel panel(state, module);
        // grownBy() adds the left and right margins to the width and the top and bottom ones to
        // the height, so the card keeps its full width inside the glass border.
        panel.resize(QSize(int(RailLayout::cardWidth()), 2400).grownBy(ModuleDetailPanel::glassMargins()));
        panel.show();
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QThreadPool::globalInstance()->waitForDone(20);
        }
        // An empty function counts as false, so a caller passing {} gets the module as its own
        // fetches left it.
        if (seed)
            seed();
        // Runs after seeding, so composers and sections are opened on a card whose state already
        // holds the data. The card may be null, and the callback has to cope with that.
        if (prepare)
            prepare(panel.card());
        collect(panel, where + u' ' + rawValue(module));
    }

    // The user's own data, shown as it was typed, in whatever script.
    QStringList userData{
        // Calendar, reminders, notes, weather and prayers (DayCardSamples).
        QStringLiteral("Design review"), QStringLiteral("Room 4, second floor"),
        QStringLiteral("Weekly sync with the mobile team"), QStringLiteral("Dentist"), QStringLiteral("Lunch with Sara"),
        QStringLiteral("Olive Café"), QStringLiteral("Quarter planning"), QStringLiteral("Riyadh"),
        QStringLiteral("Saudi Arabia"), QStringLiteral("Send the March invoice"), QStringLiteral("Call the landlord"),
        QStringLiteral("Water the plants"), QStringLiteral("Return library books"),
        QStringLiteral("Trip to Abha: what to pack"), QStringLiteral("Book club — April picks"),
        QStringLiteral("Ideas for the garden"), QStringLiteral("Meeting notes: design review"), QStringLiteral("Recipes"),
        QStringLiteral("Gift list"), QStringLiteral("Work"), QStringLiteral("Home"), QStringLiteral("LA MK SR JT NB AH RN"),
        QStringLiteral("https://meet.example.com/abc-defg-hij"),
        // Links, the tray and the clipboard.
        QStringLiteral("Team wiki"), QStringLiteral("https://wiki.example.org/"), QStringLiteral("wiki.example.org"),
        QStringLiteral("Meeting notes.txt"), QStringLiteral("Report.pdf"), QStringLiteral("Pick up the parcel before six"),
        QStringLiteral("github.com"), QStringLiteral("https://github.com/"),
        // Media.
        QStringLiteral("Clair de Lune"), QStringLiteral("Claude Debussy"),
        // Wallpapers.
        QStringLiteral("Evening ridge 1"), QStringLiteral("Wallpapers"),
        // What the cards make of it: a link's initials, a file's type.
        QStringLiteral("TW"), QStringLiteral("TXT PDF"),
        // The prayer location a new user starts with.
        QStringLiteral("Makkah"),
    };
    // Names of products, services and stations, which stay as they are.
    QStringList names{
        QStringLiteral("Amvo"),     QStringLiteral("Linux"),      QStringLiteral("Google"),
        QStringLiteral("Bing"),     QStringLiteral("DuckDuckGo"), QStringLiteral("YouTube"),
        QStringLiteral("Spotify"),  QStringLiteral("Anghami"),    QStringLiteral("SoundCloud"),
        QStringLiteral("Figma"),    QStringLiteral("GitHub"),     QStringLiteral("Bahrain Radio"),
        QStringLiteral("KDE Connect"), QStringLiteral("English"), QStringLiteral("Pinterest"),
        QStringLiteral("Bahrain Quran Radio"), QStringLiteral("Amvo Wall V1"),
        // What the user types: a web search address with its placeholder.
        QStringLiteral("https://stream.example.com/live.mp3 {query}"),
    };

    // The network layer's own words behind a failed fetch, which the status
    // line keeps for its tooltip.
    void keepDetails(const AppState &state)
    {
        // Call this after the walk and before expectArabicThroughout(): untranslated() compares
        // tooltips with the details gathered here.
        details << state.todayWeatherStatusDetail() << state.prayerStatusDetail() << state.wallpaperStatusDetail();
    }

    // The Latin runs of the texts found that are neither names nor the
    // user's data, each with where it was seen.
    QStringList untranslated() const
    {
        // A run starts with an unaccented Latin letter and goes on through digits, spaces and
        // common punctuation, so a phrase stays whole. Other characters end it: "Olive Café" gives
        // "Olive Caf", and "Book club — April picks" gives "Book club" and "April picks" once
        // trimmed.
        static const QRegularExpression latinRun(QStringLiteral("[A-Za-z][A-Za-z0-9 '’.,:&/@_+\\-]*"));
        QStringList result;
        for (const Found &each : found) {
            // Only a tooltip that equals a kept detail in full is excused. The same words painted
            // on a card, or a tooltip with anything added, are still examined.
            if (each.where.endsWith(QStringLiteral(" tooltip")) && details.contains(each.text))
                continue;
            auto runs = latinRun.globalMatch(each.text);
            while (runs.hasNext()) {
                QString run = runs.next().captured();
                // Cuts the trailing spaces and punctuation the pattern took along, so "Work: " is
                // looked up as "Work". A run begins with a letter, so at least that letter
                // remains.
                while (!run.isEmpty() && !run.back().isLetterOrNumber())
                    run.chop(1);
                // The listed item must contain the run, not the other way round, and case counts.
                // One entry can thus cover several runs: "MK" passes through the row of initials.
                // A run that joins two entries, such as "Riyadh, Saudi Arabia", is in neither and
                // is reported.
                const auto allowed = [&](const QStringList &list) {
                    return std::any_of(list.begin(), list.end(), [&](const QString &item) { return item.contains(run); });
                };
                if (!allowed(userData) && !allowed(names))
                    result.append(each.where + QStringLiteral(": \"") + run + QStringLiteral("\" in \"") + each.text
                                  + u'"');
            }
        }
        // Identical lines arise when the same text is painted or offered repeatedly at one place;
        // one line of each is enough for the report.
        result.removeDuplicates();
        return result;
    }

    void expectArabicThroughout() const
    {
        // Without this floor a walk that recorded nothing would pass both checks below. A failed
        // ASSERT leaves this function at once, whereas the two EXPECTs both run and report.
        ASSERT_GT(found.size(), 20) << "the walk read next to nothing";
        const QStringList latin = untranslated();
        EXPECT_TRUE(latin.isEmpty()) << "English left in the Arabic interface:\n" << latin.join(u'\n').toStdString();
        const QStringList digits = otherDigits();
        EXPECT_TRUE(digits.isEmpty()) << "Numbers in a second digit system:\n" << digits.join(u'\n').toStdString();
    }

    // Reports every text holding a decimal digit beyond ASCII: "٣" (U+0663) is caught, "3"
    // (U+0033) is not. There is no list of exceptions, so sample data must keep to 0 to 9 too.
    QStringList otherDigits() const
    {
        QStringList result;
        for (const Found &each : found) {
            if (std::any_of(each.text.begin(), each.text.end(), [](QChar c) {
                    return c.category() == QChar::Number_DecimalDigit && c.unicode() >= 0x80;
                }))
                result.append(each.where + QStringLiteral(": \"") + each.text + u'"');
        }
        result.removeDuplicates();
        return result;
    }

    // Created with the fixture, so the language settings are in place before a test builds its
    // AppState, and it outlives that state, which is local to the test body.
    FakePlatform platform{QJsonObject{{QStringLiteral("appLanguage"), QStringLiteral("arabic")},
                                      {QStringLiteral("AppleLanguages"), QJsonArray{QStringLiteral("ar")}},
                                      {QStringLiteral("railEdge"), QStringLiteral("right")}}};
    // Grows over all collect() calls of one test. GoogleTest makes a new fixture object for each
    // test, so it starts empty.
    QList<Found> found;
    QStringList details;
};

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

// Replaces the lists in the state instead of adding to them, so it can run once per module without
// piling up entries. The directory must exist already and remain while the state is in use, as the
// tray items point at files inside it.
void fillTools(AppState &state, FakePlatform &platform, const QString &files)
{
    const QDateTime now = platform.clock.now();
    state.setLinks({link(QStringLiteral("Team wiki"), QStringLiteral("https://wiki.example.org/"), now),
                    link(QString(), QStringLiteral("https://github.com/"), now)});

    QList<FileTrayItem> tray;
    for (const QString &name : {QStringLiteral("Meeting notes.txt"), QStringLiteral("Report.pdf")}) {
        // Real files on disk stand behind the tray items. Opening with WriteOnly truncates, so
        // repeated seeding rewrites the same two files, and each is closed when its QFile goes out
        // of scope.
        QFile file(files + u'/' + name);
        file.open(QIODevice::WriteOnly);
        file.write("text\n");
        FileTrayItem item;
        item.id = QUuid::createUuid();
        item.url = QUrl::fromLocalFile(file.fileName());
        item.dateAdded = now;
        tray.append(item);
    }
    state.setFileTrayItems(tray);
    ClipboardItem copied;
    copied.id = QUuid::createUuid();
    copied.kind = ClipboardItemKind::text;
    copied.title = QStringLiteral("Pick up the parcel before six");
    copied.value = copied.title;
    copied.dateAdded = now;
    // Starts as a copy to share the date; identity, kind, title and value are then replaced. The
    // id in particular must be new, or both items would carry the same one.
    ClipboardItem copiedLink = copied;
    copiedLink.id = QUuid::createUuid();
    copiedLink.kind = ClipboardItemKind::link;
    copiedLink.title = QStringLiteral("github.com");
    copiedLink.value = QStringLiteral("https://github.com/");
    state.setClipboardItems({copied, copiedLink});

    WallpaperCandidate candidate;
    candidate.id = QStringLiteral("1");
    candidate.title = QStringLiteral("Evening ridge 1");
    candidate.source = WallpaperSource::localFolder;
    state.setWallpaperLocalFolderName(QStringLiteral("Wallpapers"));
    state.setWallpaperItems({candidate});
    state.setWallpaperCandidate(candidate);

    PomodoroState focus = state.pomodoro();
    // Begins the session 565 seconds (9 min 25 s) before the fake clock's present, then reconciles
    // it to now, so the card shows a session under way. This works on a copy, which setPomodoro()
    // hands back.
    focus.start(now.addSecs(-9 * 60 - 25));
    focus.reconcileAfterLaunch(now);
    state.setPomodoro(focus);
    platform.powerSources.setBattery(true, 57);
    state.keepAwakeManager().start(26 * 3600);

    state.setRemindersConnection(RemindersConnectionState::ready());
    NowPlayingItem playing;
    playing.title = QStringLiteral("Clair de Lune");
    playing.artist = QStringLiteral("Claude Debussy");
    playing.source = QStringLiteral("Spotify");
    playing.isPlaying = true;
    state.setNowPlaying(playing);
}

TEST_F(ArabicInterfaceTextsTest, EveryCardWithData)
{
    // Both directories are declared before the state, so they are destroyed after it and its paths
    // stay valid throughout.
    QTemporaryDir records;
    QTemporaryDir files;
    AppState state(platform.ports(), records.path());
    state.start();
    // Runs again for every module, because opening each one starts fetches that may overwrite what
    // the previous seeding left.
    const auto seed = [&] {
        DayCardSamples::fill(state, platform.clock.now());
        fillTools(state, platform, files.path());
    };
    // Iterates over the enum's own cases, so a module added there is walked without a change here.
    for (RailModule module : allCases<RailModule>())
        collectModule(state, module, QStringLiteral("card"), seed, [&](QWidget *card) {
            // The composers and the closed sections show texts of their own.
            if (auto *notes = qobject_cast<NotesCard *>(card))
                notes->toggleComposer();
            // Each cast gives null for a card of another type, which lets one callback serve every
            // module.
            if (auto *reminders = qobject_cast<RemindersCard *>(card))
                reminders->composerAction();
            if (auto *links = qobject_cast<LinksCard *>(card))
                links->composerAction();
            // The casts above tolerate a null card, but findChildren() needs a real object.
            if (card)
                for (SoundscapeDisclosure *section : card->findChildren<SoundscapeDisclosure *>())
                    section->setExpanded(true);
        });
    keepDetails(state);
    expectArabicThroughout();
}

// Nothing is seeded, the records directory is new and web requests are refused, so the cards are
// read in the states they show without data.
TEST_F(ArabicInterfaceTextsTest, EveryCardEmptyOrFailing)
{
    QTemporaryDir records;
    AppState state(platform.ports(), records.path());
    state.start();
    state.setRemindersConnection(RemindersConnectionState::denied());
    for (RailModule module : allCases<RailModule>())
        collectModule(state, module, QStringLiteral("empty card"), {});
    keepDetails(state);
    expectArabicThroughout();
}

TEST_F(ArabicInterfaceTextsTest, EdgeNotificationsAndTheRail)
{
    QTemporaryDir records;
    AppState state(platform.ports(), records.path());
    state.start();
    DayCardSamples::fill(state, platform.clock.now());
    // The samples must be filled in before this point: first() needs a non-empty list, and the
    // prayer day is dereferenced on the next line.
    state.setActiveCalendarAlert(state.calendarEvents().first());
    state.setActivePrayerAlert(ActivePrayerAlert{state.prayerDay()->times.first()});
    state.setActiveReminderAlert(ActiveReminderAlert{state.reminders().first(), platform.clock.now()});
    state.setPomodoroAlertVisible(true);
    CalendarEdgeNotification calendar(state);
    PrayerEdgeNotification prayer(state);
    ReminderEdgeNotification reminder(state);
    FocusEdgeNotification focus(state);
    // The list type is spelled out because the four pointers have different classes and no common
    // type could be deduced from them.
    for (QWidget *card : std::initializer_list<QWidget *>{&calendar, &prayer, &reminder, &focus}) {
        card->resize(332, 82);
        collect(*card, QStringLiteral("edge notification"));
    }
    ExpandedRail rail(state);
    rail.resize(int(RailLayout::cardWidth()) + 120, 900);
    collect(rail, QStringLiteral("rail"));
    expectArabicThroughout();
}

TEST_F(ArabicInterfaceTextsTest, EverySettingsPageAndTheTour)
{
    AppState state(platform.ports());
    TovikUpdateController updates;
    for (TovikSettingsPage page : allCases<TovikSettingsPage>()) {
        // A new view for each page, so nothing opened or loaded on one page carries over to the
        // next.
        SettingsView view(state, updates);
        view.resize(860, 1600);
        view.setSelectedPage(page);
        collect(view, QStringLiteral("settings ") + rawValue(page));
    }
    OnboardingView tour([] {});
    tour.resize(720, 560);
    // The first page already shows, so the tour steps forward only from the second on: n pages
    // take n - 1 steps. Labels count from one, so index 0 is "tour page 1".
    for (int index = 0; index < tour.pages().size(); ++index) {
        if (index > 0)
            tour.goForward();
        collect(tour, QStringLiteral("tour page %1").arg(index + 1));
    }
    expectArabicThroughout();
}

} // namespace
