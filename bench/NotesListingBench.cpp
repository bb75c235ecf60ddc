// What listing the recent notes costs with a large notes folder: the
// processor time of one listing as the Notes card asks for it (the six
// newest) and the memory the process holds once it has the answer.
//
//   NotesListingBench [COUNT] [FOLDER]
//
// Fills FOLDER (a temporary one when not given) with COUNT notes (100,000
// by default) in a hundred subfolders, unless it already holds notes, then
// lists them once through the notes service and prints the figures.
#include "MemoryPreferences.h"
#include "platform/linux/MarkdownNotesScriptRunner.h"
#include "services/NotesService.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <malloc.h>
#include <optional>
#include <random>
#include <sys/resource.h>

namespace {

double processorSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Resident and peak resident memory, in MiB.
std::pair<double, double> residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    double resident = 0;
    double peak = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 2 && parts[0] == "VmRSS:")
                resident = parts[1].toDouble() / 1024;
            if (parts.size() >= 2 && parts[0] == "VmHWM:")
                peak = parts[1].toDouble() / 1024;
        }
    }
    return {resident, peak};
}

bool holdsNotes(const QString &folder)
{
    QDirIterator walk(folder, {QStringLiteral("*.md")}, QDir::Files, QDirIterator::Subdirectories);
    return walk.hasNext();
}

// Notes of a few lines each, changed at random moments over two years.
bool fill(const QString &folder, int count)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<qint64> secondsBack(0, 2 * 365 * 86400LL);
    const QDateTime now = QDateTime::currentDateTime();
    for (int n = 0; n < count; ++n) {
        const QString subfolder = folder + QStringLiteral("/Folder %1").arg(n % 100);
        if (n < 100 && !QDir().mkpath(subfolder))
            return false;
        QFile note(subfolder + QStringLiteral("/Note %1.md").arg(n));
        if (!note.open(QIODevice::WriteOnly))
            return false;
        note.write(QStringLiteral("# Note %1\n\nA line of the note's body, and another.\n- one\n- two\n").arg(n).toUtf8());
        note.setFileTime(now.addSecs(-secondsBack(random)), QFileDevice::FileModificationTime);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const int count = arguments.size() > 1 ? arguments[1].toInt() : 100000;
    std::optional<QTemporaryDir> temporary;
    QString folder = arguments.size() > 2 ? arguments[2] : QString();
    if (folder.isEmpty()) {
        temporary.emplace();
        folder = temporary->path();
    }
    if (!holdsNotes(folder)) {
        std::printf("writing %d notes in %s\n", count, qPrintable(folder));
        if (!fill(folder, count)) {
            std::fprintf(stderr, "could not write the notes\n");
            return 1;
        }
    }

    MemoryPreferences preferences;
    preferences.setValue(MarkdownNotesScriptRunner::rootPreferenceKey, folder);
    MarkdownNotesScriptRunner runner(preferences, [](const QString &) { return true; });
    NotesService service(runner);
    // What filling the folder left behind is not the listing's.
    ::malloc_trim(0);
    const auto [restingBefore, peakBefore] = residentMiB();
    const double processorBefore = processorSeconds();
    QElapsedTimer clock;
    clock.start();
    std::optional<NotesResult<QList<AppleNoteItem>>> answer;
    // The main thread sleeps until the answer comes, as the program's does.
    QEventLoop waiting;
    service.fetchTovikNotes(6, [&](NotesResult<QList<AppleNoteItem>> result) {
        answer.emplace(std::move(result));
        waiting.quit();
    });
    waiting.exec();
    const double wallSeconds = double(clock.elapsed()) / 1000;
    const double processor = processorSeconds() - processorBefore;
    service.waitForIdle();
    const auto [restingAfter, peakAfter] = residentMiB();
    if (!answer->succeeded()) {
        std::fprintf(stderr, "the listing failed: %s\n", qPrintable(answer->error().errorDescription()));
        return 1;
    }
    std::printf("listed the newest %lld notes: %.2f s by the clock, %.2f s of processor; "
                "resident %.1f MiB before, %.1f MiB at rest after (+%.1f MiB), peak %.1f MiB (+%.1f MiB)\n",
                static_cast<long long>(answer->value().size()), wallSeconds, processor, restingBefore, restingAfter,
                restingAfter - restingBefore, peakAfter, peakAfter - peakBefore);
    return 0;
}
