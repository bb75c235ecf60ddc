// Renders the expanded side rail, the expanded top rail and an edge
// notification, with the module cards, on the real state with fake ports,
// over a plain desktop colour, into the folder given as the first argument.
// Run offscreen by scripts/expanded-rail-screenshots.
#include "DocScreenshot.h"
#include "cards/ModuleCards.h"
#include "rail/DockRail.h"
#include "rail/RailView.h"
#include "core/RailLayout.h"

#include "FakePlatform.h"
#include "TempHome.h"
#include "state/AppState.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>


namespace {

CalendarEvent standUp(const AppState &state)
{
    CalendarEvent event;
    event.id = QStringLiteral("standup");
    event.title = QStringLiteral("Team stand-up");
    event.startDate = state.ports().clock->now().addSecs(300);
    event.endDate = event.startDate.addSecs(900);
    return event;
}

void sideRail(const QString &folder)
{
    FakePlatform platform(QJsonObject{{QStringLiteral("railEdge"), QStringLiteral("right")}});
    QTemporaryDir records;
    AppState state(platform.ports(), records.path());
    state.setFileTrayItems(QList<FileTrayItem>(3));
    state.setActiveCalendarAlert(standUp(state));
    state.openModule(RailModule::focus);
    // A still picture: every transition at its end.
    platform.appearance.setPrefersReducedMotion(true);
    RailView view(state, &platform.appearance);
    view.resize(int(RailLayout::expandedSideWidth()), 716);
    DocScreenshot::save(DocScreenshot::onDesktop(view), folder + QStringLiteral("/expanded-side.png"));
}

void topRail(const QString &folder)
{
    FakePlatform platform(QJsonObject{{QStringLiteral("railEdge"), QStringLiteral("top")}});
    QTemporaryDir records;
    AppState state(platform.ports(), records.path());
    state.setPomodoroAlertVisible(true);
    state.openModule(RailModule::reminders);
    // A still picture: every transition at its end.
    platform.appearance.setPrefersReducedMotion(true);
    RailView view(state, &platform.appearance);
    view.resize(int(RailLayout::topToolbarContentWidth(11, true)), 600);
    DocScreenshot::save(DocScreenshot::onDesktop(view), folder + QStringLiteral("/expanded-top.png"));
}

void notification(const QString &folder)
{
    FakePlatform platform(QJsonObject{{QStringLiteral("railEdge"), QStringLiteral("right")}});
    QTemporaryDir records;
    AppState state(platform.ports(), records.path());
    ActiveReminderAlert alert;
    alert.reminder.id = QStringLiteral("r1");
    alert.reminder.title = QStringLiteral("Send the invoice");
    alert.alertDate = platform.clock.now();
    state.setActiveReminderAlert(alert);
    // A still picture: every transition at its end.
    platform.appearance.setPrefersReducedMotion(true);
    RailView view(state, &platform.appearance);
    view.resize(440, 130);
    DocScreenshot::save(DocScreenshot::onDesktop(view), folder + QStringLiteral("/notification-card.png"));
}

} // namespace

int main(int argc, char **argv)
{
    TempHome home;
    QApplication application(argc, argv);
    // The detail card shows the module's card, as in the program.
    ModuleCards::install();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
    QDir().mkpath(folder);
    sideRail(folder);
    topRail(folder);
    notification(folder);
    return 0;
}
