// How late the interface thread runs while a clipboard copy saves the
// records, with a links record of about 1, 10 and 100 MB held in memory.
// A 2 ms timer on the interface thread measures its own lateness from the
// copy until the copy's entry is in the clipboard file; the copy call's own
// time is reported apart, and so is how soon the copies after the first are
// saved (the large record is then unchanged). The links are set in memory, not loaded: a record
// that large is not loaded from disk.
#include "services/ClipboardCaptureResult.h"
#include "state/AppState.h"

#include "FakePlatform.h"
#include "TempHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int tickMs = 2;
constexpr int copiesPerSize = 5;

QList<SavedLink> linksOfAbout(qint64 megabytes)
{
    // Each link takes about 312 bytes in the file.
    const qint64 count = megabytes * 1024 * 1024 / 312;
    QList<SavedLink> links;
    links.reserve(count);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (qint64 index = 0; index < count; ++index)
        links.append(SavedLink{QUuid::createUuid(),
                               QStringLiteral("Reading list entry %1 about something worth a look").arg(index),
                               QStringLiteral("https://example.org/articles/%1/a-longer-path-for-the-page").arg(index),
                               now.addSecs(-index), index % 2 == 0});
    return links;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size() - 1) + 0.5))];
}

struct Copy
{
    double callMs = 0;
    double savedAfterMs = 0;
    std::vector<double> lateness;
};

// One copy: the watchdog runs from just before the call until the entry
// is on disk (or 60 s pass).
Copy measureCopy(AppState &state, const QString &clipboardFile, int index)
{
    Copy copy;
    ClipboardCaptureResult result;
    result.item = ClipboardItem{QUuid::createUuid(), ClipboardItemKind::text, QStringLiteral("Copy %1").arg(index),
                                QStringLiteral("Copied text number %1").arg(index),
                                QDateTime::currentDateTimeUtc(), std::nullopt, std::nullopt};
    const QByteArray marker = result.item.id.toString(QUuid::WithoutBraces).toUpper().toUtf8();

    QEventLoop loop;
    QElapsedTimer since;
    QElapsedTimer lastTick;
    QTimer watchdog;
    watchdog.setTimerType(Qt::PreciseTimer);
    watchdog.setInterval(tickMs);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        copy.lateness.push_back(std::max(0.0, double(lastTick.nsecsElapsed()) / 1e6 - tickMs));
        lastTick.restart();
        QFile file(clipboardFile);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(marker)) {
            copy.savedAfterMs = double(since.nsecsElapsed()) / 1e6;
            loop.quit();
        } else if (since.elapsed() > 60000) {
            copy.savedAfterMs = -1;
            loop.quit();
        }
    });
    QTimer::singleShot(0, &loop, [&] {
        since.start();
        lastTick.start();
        watchdog.start();
        QElapsedTimer call;
        call.start();
        state.addClipboardCaptureResult(result);
        copy.callMs = double(call.nsecsElapsed()) / 1e6;
    });
    loop.exec();
    return copy;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    std::printf("%8s %10s %10s %10s %10s %12s %12s\n", "record", "call max", "late p50", "late p99", "late max",
                "saved after", "then after");
    for (const qint64 megabytes : {1, 10, 100}) {
        TempHome home;
        FakePlatform platform;
        AppState state(platform.ports());
        state.start();
        state.setLinks(linksOfAbout(megabytes));
        const QString clipboardFile = home.dataHome() + QStringLiteral("/Amvo/clipboardItems.json");
        // The first copy writes the large record for the first time; the
        // later ones find it unchanged.
        double callMax = 0;
        double savedMax = 0;
        // The copies after the first, which find the large record unchanged.
        double laterSavedMax = 0;
        std::vector<double> lateness;
        for (int index = 0; index < copiesPerSize; ++index) {
            const Copy copy = measureCopy(state, clipboardFile, index);
            callMax = std::max(callMax, copy.callMs);
            savedMax = copy.savedAfterMs < 0 ? -1 : std::max(savedMax, copy.savedAfterMs);
            if (index > 0)
                laterSavedMax = copy.savedAfterMs < 0 ? -1 : std::max(laterSavedMax, copy.savedAfterMs);
            lateness.insert(lateness.end(), copy.lateness.begin(), copy.lateness.end());
        }
        std::printf("%5lld MB %8.1fms %8.2fms %8.2fms %8.1fms %10.0fms %10.0fms\n", static_cast<long long>(megabytes),
                    callMax, percentile(lateness, 0.5), percentile(lateness, 0.99),
                    lateness.empty() ? 0.0 : *std::max_element(lateness.begin(), lateness.end()), savedMax, laterSavedMax);
        std::fflush(stdout);
    }
    return 0;
}
