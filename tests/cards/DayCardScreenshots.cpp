// Renders the Today, Calendar, Prayers and Notes cards in the expanded
// side rail with realistic sample data, in English and Arabic, light and
// dark, into the folder given as the first argument. Run offscreen by
// scripts/card-screenshots.
#include "DocScreenshot.h"
#include "DayCardSamples.h"

#include "theme/TovikFontLoader.h"
#include "cards/ModuleCards.h"
#include "cards/notes/NotesCard.h"
#include "core/RailLayout.h"
#include "rail/ModuleDetailPanel.h"

#include "FakePlatform.h"
#include "TempHome.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>


namespace {

struct Shot
{
    RailModule module;
    const char *name;
};

// The detail panel's width in the expanded side rail.
const int panelWidth = int(RailLayout::cardWidth());

void render(const QString &folder, const Shot &shot, bool arabic, bool dark)
{
    QApplication::setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    QLocale::setDefault(QLocale(arabic ? QStringLiteral("ar_SA") : QStringLiteral("en_US")));
    FakePlatform platform(QJsonObject{{QStringLiteral("railEdge"), QStringLiteral("right")},
                                      {QStringLiteral("appLanguage"), arabic ? QStringLiteral("arabic") : QStringLiteral("english")},
                                      {QStringLiteral("tovikAppearanceMode"), dark ? QStringLiteral("dark") : QStringLiteral("light")}});
    // Saturday 14 March 2026, 10:20 in Riyadh: the design review runs, the
    // weekly sync is next.
    platform.clock.setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 20), Qt::LocalTime).toUTC());
    platform.appearance.setPrefersReducedMotion(true);
    QTemporaryDir records;
    AppState state(platform.ports(), records.path());
    DayCardSamples::fill(state, platform.clock.now());
    state.openModule(shot.module);
    QApplication::processEvents();
    DayCardSamples::fill(state, platform.clock.now());

    // The detail panel alone, as tall as its card, so that the whole card
    // shows without scrolling.
    ModuleDetailPanel panel(state, shot.module);
    const QMargins glass = ModuleDetailPanel::glassMargins();
    panel.resize(QSize(panelWidth, 3000).grownBy(glass));
    // The Notes card with its composer open.
    if (auto *card = qobject_cast<NotesCard *>(panel.card())) {
        card->toggleComposer();
        DayCardSamples::fill(state, platform.clock.now());
    }
    panel.show();
    QApplication::processEvents();
    if (QWidget *card = panel.card()) {
        const QRect place(card->mapTo(&panel, QPoint(0, 0)), card->size());
        panel.resize(QSize(panelWidth, place.bottom() + ModuleDetailPanel::padding + 8).grownBy(
            QMargins(glass.left(), 0, glass.right(), glass.bottom())));
    }
    QWidget &view = panel;
    const QString path = QStringLiteral("%1/%2-%3-%4.png")
                             .arg(folder, QString::fromLatin1(shot.name), arabic ? QStringLiteral("ar") : QStringLiteral("en"),
                                  dark ? QStringLiteral("dark") : QStringLiteral("light"));
    DocScreenshot::save(DocScreenshot::onDesktop(view), path);
}

} // namespace

int main(int argc, char **argv)
{
    // The sample day is set in Riyadh whatever the machine's zone.
    qputenv("TZ", "Asia/Riyadh");
    TempHome home;
    QApplication application(argc, argv);
    ModuleCards::install();
    TovikFontLoader::registerFont(QStringLiteral("EduNSWACTCursive"), QStringLiteral("ttf"));
    TovikFontLoader::registerFont(QStringLiteral("PlaypenSansArabic-Variable"), QStringLiteral("ttf"));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/cards");
    QDir().mkpath(folder);
    const QList<Shot> shots{{RailModule::today, "today"},
                            {RailModule::calendar, "calendar"},
                            {RailModule::prayers, "prayers"},
                            {RailModule::notes, "notes"}};
    for (const Shot &shot : shots) {
        for (bool arabic : {false, true}) {
            for (bool dark : {false, true})
                render(folder, shot, arabic, dark);
        }
    }
    return 0;
}
