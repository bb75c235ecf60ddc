#include "core/AppState.h"
#include "platform/EventStore.h"
#include "platform/PlatformPorts.h"
#include "platform/linux/JsonFilePreferences.h"
#include "platform/linux/LogindWakeMonitor.h"
#include "platform/linux/SystemClock.h"
#include "platform/linux/TerminationSignals.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Amvo"));

    JsonFilePreferences preferences;
    Preferences::setStandard(&preferences);
    SystemClock clock;
    LogindWakeMonitor wake;
    EventStore eventStore;
    const PlatformPorts ports{&preferences, &clock, &wake, &eventStore};

    AppState state(ports);
    TerminationSignals signals_;
    QObject::connect(&signals_, &TerminationSignals::terminationRequested, &application, &QCoreApplication::quit);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &state, &AppState::persist);

    state.start();
    const int status = QCoreApplication::exec();
    Preferences::setStandard(nullptr);
    return status;
}
