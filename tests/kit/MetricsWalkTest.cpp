// Every card built in English and in Arabic, measured one against the
// other and with a lived-in home's data: its controls stand as tall in
// both languages, the texts it has room for are whole, and texts of one
// kind shrink alike.
#include "ViewWalk.h"

#include "DayCardSamples.h"
#include "FakePlatform.h"
#include "TextRecorder.h"

#include "cards/ModuleCards.h"
#include "core/RailLayout.h"
#include "kit/KitButton.h"
#include "kit/KitLook.h"
#include "kit/KitPalette.h"
#include "kit/KitText.h"
#include "kit/KitTextField.h"
#include "kit/RailPainting.h"
#include "rail/ModuleDetailPanel.h"
#include "state/AppState.h"
#include "theme/TovikInterfaceFont.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

QJsonObject languageSettings(bool arabic)
{
    QJsonObject result{{QStringLiteral("railSize"), QStringLiteral("standard")}};
    if (arabic) {
        result.insert(QStringLiteral("appLanguage"), QStringLiteral("arabic"));
        result.insert(QStringLiteral("AppleLanguages"), QJsonArray{QStringLiteral("ar")});
    }
    return result;
}

void enterLanguage(bool arabic)
{
    QApplication::setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    // The face the program takes for the language at launch.
    QApplication::setFont(TovikInterfaceFont::font(arabic ? QStringLiteral("ar") : QStringLiteral("en")));
    RailLayout::setScaleFactor(1.0);
    KitLook::apply(TovikColorScheme::light);
}

// The files a user holds, of the names they give them, in a folder that
// lasts the walk.
QList<FileTrayItem> heldFiles(const QString &folder, const QDateTime &now)
{
    QList<FileTrayItem> result;
    for (const QString &name : {QStringLiteral("Quarterly report.pdf"), QStringLiteral("تقرير المشروع النهائي.txt"),
                                QStringLiteral("Holiday photo.png")}) {
        QFile file(folder + u'/' + name);
        if (file.open(QIODevice::WriteOnly))
            file.write("seeded");
        result.append({QUuid::createUuid(), QUrl::fromLocalFile(file.fileName()), now});
    }
    return result;
}

// A day of meetings with many guests: the circles and the start pill share
// a line.
void fillMeetings(AppState &state, const QDateTime &now)
{
    QList<CalendarEvent> events;
    CalendarEvent standup = DayCardSamples::event(QStringLiteral("standup"), QStringLiteral("Team stand-up"),
                                                  DayCardSamples::at(now, 10, 32), 15);
    standup.attendeeInitials = {QStringLiteral("AH"), QStringLiteral("BO"), QStringLiteral("CW"), QStringLiteral("DN"),
                                QStringLiteral("ES")};
    events.append(standup);
    CalendarEvent review = DayCardSamples::event(QStringLiteral("review"), QStringLiteral("Quarterly planning review"),
                                                 DayCardSamples::at(now, 11, 15), 90);
    review.attendeeInitials = {QStringLiteral("FZ"), QStringLiteral("GL")};
    events.append(review);
    events.append(DayCardSamples::event(QStringLiteral("focus"), QStringLiteral("Focus block"),
                                        DayCardSamples::at(now, 12, 40), 60));
    state.setCalendarEvents(events);
}

class MetricsWalkTest : public testing::Test
{
protected:
    void TearDown() override { enterLanguage(false); }
};

// A card of the same home in both languages: each field and labelled
// button as tall in Arabic as in English.
TEST_F(MetricsWalkTest, EveryCardsControlsAreAsTallInArabicAsInEnglish)
{
    ModuleCards::install();
    QStringList faults;
    for (const RailModule module : allCases<RailModule>()) {
        // Each built and measured in its own language: a card kept while
        // the other language is entered would take its font.
        QList<ViewChecks::ControlHeight> heights[2];
        for (const bool arabic : {false, true}) {
            enterLanguage(arabic);
            FakePlatform platform(languageSettings(arabic));
            platform.clock.setNow(QDateTime(QDate(2026, 12, 17), QTime(10, 20)));
            QTemporaryDir records;
            AppState state(platform.ports(), records.path());
            DayCardSamples::fill(state, platform.clock.now());
            const std::unique_ptr<QWidget> card = ViewWalk::laidOutCard(module, state);
            if (card)
                heights[arabic] = ViewChecks::controlHeights(ViewWalk(*card, Qt::white));
        }
        for (const QString &fault : ViewChecks::controlsAsTallAs(heights[1], heights[0]))
            faults.append(QStringLiteral("%1: %2").arg(rawValue(module), fault));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(u'\n').toStdString();
}

// The names of the held files as their rows draw them (the bold line;
// the kind below is a size of its own), one size per row.
void heldNameSizes(ViewWalk &, QWidget *widget, QStringList &faults)
{
    if (!widget->inherits("FileTrayRow"))
        return;
    TextRecorder recorder(widget->size());
    widget->render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
    for (const DrawnText &text : recorder.texts()) {
        if (text.font.weight() >= QFont::Bold)
            faults.append(QStringLiteral("held name %1").arg(text.font.pixelSize()));
    }
}

// The File Tray and Calendar cards in the rail's panel, with the names, the
// guests and the times of day users have (in a locale whose short time has
// "AM" and "PM"): a held file's name and each start time are whole where
// the row has room for them, and the held names, the start times and the
// guests' initials each keep one size.
TEST_F(MetricsWalkTest, HeldNamesAreWholeAndRowsShrinkAlike)
{
    ModuleCards::install();
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QList<ViewWalk::Check> fileAndRowChecks{
        ViewChecks::wholeTexts({{QStringLiteral("FileTrayRow"), 12}, {QStringLiteral("calendar.startTime")}}),
        ViewChecks::shrinksAlike({{QStringLiteral("calendar.startTime")}, {QStringLiteral("AttendeeInitialsStack"), 10, true}}),
        ViewChecks::wholeLinesInside()};
    QStringList faults;
    for (const bool arabic : {false, true}) {
        enterLanguage(arabic);
        for (const RailModule module : {RailModule::fileTray, RailModule::calendar}) {
            FakePlatform platform(languageSettings(arabic));
            platform.clock.setNow(QDateTime(QDate(2026, 12, 17), QTime(10, 20)));
            QTemporaryDir records;
            AppState state(platform.ports(), records.path());
            state.setFileTrayItems(heldFiles(records.path(), platform.clock.now()));
            fillMeetings(state, platform.clock.now());
            ModuleDetailPanel panel(state, module);
            panel.resize(QSize(int(RailLayout::cardWidth()), 2400).grownBy(ModuleDetailPanel::glassMargins()));
            panel.show();
            ViewWalk::settle();
            ViewWalk walk(panel, Qt::white);
            for (const QString &fault : walk.run(fileAndRowChecks))
                faults.append(QStringLiteral("%1 (%2): %3").arg(rawValue(module), arabic ? u"Arabic" : u"English", fault));
            QStringList names = walk.run({heldNameSizes});
            names.removeDuplicates();
            if (names.size() > 1)
                faults.append(QStringLiteral("%1: the held names are drawn at %2 px")
                                  .arg(arabic ? u"Arabic" : u"English", names.join(u", ")));
        }
    }
    QLocale::setDefault(before);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(u'\n').toStdString();
}

// The Keep Awake card opens in the rail's tallest card with its Start
// button in sight, in both languages: an Arabic line measured by its face's
// own ascent and descent would push the button under the fold.
TEST_F(MetricsWalkTest, KeepAwakeOpensWithStartInSight)
{
    ModuleCards::install();
    for (const bool arabic : {false, true}) {
        enterLanguage(arabic);
        FakePlatform platform(languageSettings(arabic));
        QTemporaryDir records;
        AppState state(platform.ports(), records.path());
        ModuleDetailPanel panel(state, RailModule::keepAwake);
        panel.resize(QSize(int(RailLayout::cardWidth()), 500).grownBy(ModuleDetailPanel::glassMargins()));
        panel.show();
        ViewWalk::settle();
        const QWidget *viewport = panel.scrollArea()->viewport();
        const QRect seen(viewport->mapTo(&panel, QPoint(0, 0)), viewport->size());
        const KitButton *start = nullptr;
        for (const KitButton *button : panel.findChildren<KitButton *>())
            if (button->isVisible() && button->kind() == KitButton::Kind::primary)
                start = button;
        ASSERT_NE(start, nullptr) << (arabic ? "Arabic" : "English");
        const QRect button(start->mapTo(&panel, QPoint(0, 0)), start->size());
        EXPECT_TRUE(seen.contains(button)) << (arabic ? "Arabic: " : "English: ") << "Start at y " << button.top()
                                           << ".." << button.bottom() << ", in sight to y " << seen.bottom();
    }
}

// Each rule finds its fault in a small view that holds only that fault,
// and passes once the view is even.
TEST_F(MetricsWalkTest, EachRuleCatchesItsFault)
{
    // Two times of one kind, the second in a narrow box or not.
    for (const bool even : {false, true}) {
        QWidget root;
        root.resize(320, 120);
        const int widths[] = {200, even ? 200 : 50};
        for (int index = 0; index < 2; ++index) {
            auto *text = new KitText(RailPainting::font(12, QFont::Bold), KitPalette::fixed(Qt::black));
            text->setParent(&root);
            text->setObjectName(QStringLiteral("time"));
            text->setMinimumScale(0.6);
            text->setText(QStringLiteral("10:32 AM"));
            text->setGeometry(0, index * 40, widths[index], 20);
        }
        root.show();
        ViewWalk::settle();
        ViewWalk walk(root, Qt::white);
        EXPECT_EQ(walk.run({ViewChecks::shrinksAlike({{QStringLiteral("time")}})}).isEmpty(), even)
            << (even ? "even" : "one shrunk");
    }

    // The same field in two views, taller in the second or not.
    for (const bool even : {false, true}) {
        const int heights[] = {26, even ? 26 : 38};
        QList<ViewChecks::ControlHeight> measured[2];
        for (int index = 0; index < 2; ++index) {
            QWidget root;
            root.resize(200, 60);
            auto *field = new KitTextField(&root);
            field->setGeometry(0, 0, 180, heights[index]);
            root.show();
            ViewWalk::settle();
            measured[index] = ViewChecks::controlHeights(ViewWalk(root, Qt::white));
        }
        EXPECT_EQ(ViewChecks::controlsAsTallAs(measured[1], measured[0]).isEmpty(), even)
            << (even ? "even" : "taller");
    }
}

} // namespace
