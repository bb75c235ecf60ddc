// The cost of one idle tick of AppState and of loading and saving a full
// clipboard history, so later work can see these grow or not.
#include "state/AppState.h"
#include "core/LocalStore.h"

#include "FakePlatform.h"
#include "TempHome.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

QList<ClipboardItem> fullHistory()
{
    QList<ClipboardItem> items;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int index = 0; index < 40; ++index) {
        // Each item is a minute older than the one before, so the list runs newest first: index 0
        // is now, index 39 is 2340 seconds back.
        items.append(ClipboardItem{QUuid::createUuid(), ClipboardItemKind::text, QStringLiteral("Copied text %1").arg(index),
                                   QStringLiteral("Some copied text that is a little longer, number %1").arg(index),
                                   now.addSecs(-index * 60), std::nullopt, std::nullopt});
    }
    return items;
}

void BM_IdleTick(benchmark::State &state)
{
    TempHome home;
    FakePlatform platform;
    // Declared after the home and the platform whose ports it takes, so it is destroyed before
    // either of them.
    AppState appState(platform.ports());
    appState.start();
    platform.clock.advanceSeconds(2); // past the first refresh
    for (auto _ : state)
        appState.tick();
}
BENCHMARK(BM_IdleTick);

void BM_SaveClipboardHistory(benchmark::State &state)
{
    TempHome home;
    LocalStore store;
    store.loadList<ClipboardItem>(LocalStore::Key::clipboardItems);
    // Built once ahead of the loop, so that making 40 ids and formatting their strings is not
    // timed as part of saving.
    const QList<ClipboardItem> items = fullHistory();
    for (auto _ : state)
        benchmark::DoNotOptimize(store.saveList(LocalStore::Key::clipboardItems, items));
}
BENCHMARK(BM_SaveClipboardHistory);

void BM_LoadClipboardHistory(benchmark::State &state)
{
    TempHome home;
    LocalStore store;
    store.loadList<ClipboardItem>(LocalStore::Key::clipboardItems);
    // Saved once, untimed, so that the loop has the 40 items to read back; each round then builds
    // a new list from the same store.
    store.saveList(LocalStore::Key::clipboardItems, fullHistory());
    for (auto _ : state)
        benchmark::DoNotOptimize(store.loadList<ClipboardItem>(LocalStore::Key::clipboardItems));
}
BENCHMARK(BM_LoadClipboardHistory);

} // namespace

int main(int argc, char **argv)
{
    // Made before any benchmark runs and destroyed after the last, as Qt expects of code that uses
    // its event loop.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
