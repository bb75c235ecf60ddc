// Renders every page of the settings window on the real state with fake
// ports, in English and in Arabic (right to left), into the folder given as
// the first argument. Run offscreen by scripts/settings-screenshots.
#include "DocScreenshot.h"
#include "settings/SettingsView.h"

#include "settings/OnboardingView.h"

#include "FakePlatform.h"
#include "TempHome.h"
#include "services/TovikUpdateController.h"
#include "core/RailLayout.h"
#include "state/AppState.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QTest>

#include <cstdio>

namespace {

bool save(QWidget &window, const QString &path)
{
    QApplication::processEvents();
    QApplication::processEvents();
    return DocScreenshot::save(window.grab().toImage(), path);
}

bool renderPages(const QString &folder, const QString &language)
{
    FakePlatform platform;
    platform.clock.setNow(QDateTime(QDate(2026, 5, 12), QTime(9, 41)));
    if (language == u"arabic") {
        platform.preferences.setValue(QStringLiteral("appLanguage"), language);
        platform.preferences.setValue(QStringLiteral("AppleLanguages"), QJsonArray{QStringLiteral("ar")});
    }
    QApplication::setLayoutDirection(language == u"arabic" ? Qt::RightToLeft : Qt::LeftToRight);
    AppState state(platform.ports());
    TovikUpdateController updates;
    bool ok = true;
    const QString suffix = language == u"arabic" ? QStringLiteral("-ar") : QString();
    for (TovikSettingsPage page : allCases<TovikSettingsPage>()) {
        SettingsView view(state, updates);
        view.setFixedSize(860, 640);
        view.show();
        view.setSelectedPage(page);
        ok = save(view, folder + u'/' + rawValue(page) + suffix + u".png") && ok;
    }
    // The first-run tour, each of its pages.
    OnboardingView tour([] {});
    tour.show();
    for (int index = 0; index < tour.pages().size(); ++index) {
        if (index > 0)
            tour.goForward();
        // Past the page-change motion.
        QTest::qWait(300);
        ok = save(tour, folder + QStringLiteral("/onboarding-%1").arg(index + 1) + suffix + u".png") && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The state's records go to a home of their own, never the user's.
    TempHome home;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [english|arabic]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // One language per run: the fixed control labels follow the language
    // the process started with.
    const QString language = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("english");
    QDir().mkpath(folder);
    return renderPages(folder, language) ? 0 : 1;
}
