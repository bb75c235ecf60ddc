// Start-up of the shell: from the delegate's launch to AppState::start()
// having returned, with the real Linux adapters, and the resident memory of
// the process once it has started.
#include "app/AppDelegate.h"
#include "state/AppState.h"
#include "platform/linux/LinuxPlatform.h"

#include "TempHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return 0;
    return double(fields[1].toLongLong()) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The first launch of the process pays for fonts, resources and the
// platform's first use; measured once, before the repeated launches.
double firstLaunchMilliseconds = 0;
double residentAfterFirstLaunch = 0;

void launchOnce(benchmark::State *state)
{
    // A fresh home per launch: every launch starts from nothing, as a first
    // start would, and nothing of the user's is read.
    TempHome home;
    LinuxPlatform platform;
    AppDelegate delegate(platform.ports());
    QElapsedTimer timer;
    if (state)
        state->ResumeTiming();
    timer.start();
    const auto outcome = delegate.applicationDidFinishLaunching();
    const qint64 elapsed = timer.nsecsElapsed();
    if (state)
        state->PauseTiming();
    if (outcome != AppDelegate::LaunchOutcome::started || !delegate.state()->hasStarted()) {
        if (state)
            state->SkipWithError("launch did not start the state");
        return;
    }
    if (!state) {
        firstLaunchMilliseconds = double(elapsed) / 1e6;
        residentAfterFirstLaunch = residentMegabytes();
    }
    delegate.applicationWillTerminate();
}

void BM_LaunchUntilStateStarted(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        launchOnce(&state);
        state.ResumeTiming();
    }
    state.counters["first_launch_ms"] = firstLaunchMilliseconds;
    state.counters["rss_after_first_launch_MiB"] = residentAfterFirstLaunch;
    state.counters["rss_now_MiB"] = residentMegabytes();
}
BENCHMARK(BM_LaunchUntilStateStarted)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    launchOnce(nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
