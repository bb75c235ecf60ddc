#include "core/LocalStore.h"
#include "core/PomodoroState.h"
#include "core/PrayerDay.h"
#include "core/SavedLink.h"

#include "FileContents.h"
#include "FileMode.h"
#include "ReadOnlyFolder.h"
#include "UnreadablePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QStandardPaths>
#include <QThread>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

int modeOf(const QString &path)
{
    return fileMode(path);
}

PomodoroState samplePomodoro()
{
    PomodoroState state;
    state.remaining = 42;
    return state;
}

TEST(LocalStoreTest, FirstStartCreatesPrivateFolderAndFiles)
{
    LocalStore store;
    EXPECT_EQ(store.directory(), dataHome() + u"/Amvo");
    EXPECT_EQ(modeOf(store.directory()), 0700);

    EXPECT_FALSE(store.loadRecord<PomodoroState>(LocalStore::Key::pomodoro).has_value());
    EXPECT_TRUE(store.isWritable(LocalStore::Key::pomodoro));
    ASSERT_TRUE(store.save(LocalStore::Key::pomodoro, samplePomodoro().toJson()));
    EXPECT_EQ(modeOf(store.fileOf(LocalStore::Key::pomodoro)), 0600);
    EXPECT_EQ(store.loadRecord<PomodoroState>(LocalStore::Key::pomodoro), samplePomodoro());

    EXPECT_EQ(modeOf(store.subdirectory(QStringLiteral("Clipboard"))), 0700);
}

TEST(LocalStoreTest, SaveBeforeLoadAndTheTasksKeyAreRefused)
{
    LocalStore store;
    EXPECT_FALSE(store.save(LocalStore::Key::pomodoro, samplePomodoro().toJson()));
    EXPECT_FALSE(QFile::exists(store.fileOf(LocalStore::Key::pomodoro)));
    EXPECT_FALSE(store.save(LocalStore::Key::tasks, QJsonArray()));
}

// A file that exists but cannot be used stays byte for byte until a later
// load of the same kind succeeds.
TEST(LocalStoreTest, UnusableFileIsNeverOverwritten)
{
    const struct
    {
        const char *name;
        QByteArray content;
    } cases[] = {
        {"invalid JSON", "{ not json"},
        {"missing required field", R"({"mode":"focus","focusDuration":1500,"breakDuration":300,"isRunning":false,"finishedPendingNotification":false})"},
        {"mode of the wrong case", R"({"mode":"Focus","focusDuration":1500,"breakDuration":300,"remaining":1,"isRunning":false,"finishedPendingNotification":false})"},
        {"fractional seconds", R"({"mode":"focus","focusDuration":1500,"breakDuration":300,"remaining":1,"isRunning":true,"startedAt":"2026-03-02T09:00:00.250Z","finishedPendingNotification":false})"},
        {"wrong value type", R"({"mode":"focus","focusDuration":"1500","breakDuration":300,"remaining":1,"isRunning":false,"finishedPendingNotification":false})"},
    };
    for (const auto &c : cases) {
        LocalStore store;
        const QString path = store.fileOf(LocalStore::Key::pomodoro);
        writeFile(path, c.content);
        EXPECT_FALSE(store.loadRecord<PomodoroState>(LocalStore::Key::pomodoro).has_value()) << c.name;
        EXPECT_FALSE(store.save(LocalStore::Key::pomodoro, samplePomodoro().toJson())) << c.name;
        EXPECT_EQ(readFile(path), c.content) << c.name;
        QFile::remove(path);
    }
}

// Root reads files whatever their mode, so the unreadable record is one no
// one can read as a file.
TEST(LocalStoreTest, UnreadableFileIsNeverOverwritten)
{
    for (const UnreadableKind kind : allUnreadableKinds) {
        LocalStore store;
        const QString path = store.fileOf(LocalStore::Key::links);
        QDir(store.directory()).removeRecursively();
        ASSERT_TRUE(makeUnreadable(path, kind)) << nameOf(kind);
        // A named pipe must not stall the load waiting for a writer.
        EXPECT_FALSE(store.loadList<SavedLink>(LocalStore::Key::links).has_value()) << nameOf(kind);
        EXPECT_FALSE(store.save(LocalStore::Key::links, QJsonArray())) << nameOf(kind);
        EXPECT_NE(entryKind(path), u"file") << nameOf(kind);
    }
}

TEST(LocalStoreTest, ALinkedRecordStaysALink)
{
    LocalStore store;
    const QString managed = QDir::homePath() + u"/dotfiles/links.json";
    writeFile(managed, "[]");
    const QString path = store.fileOf(LocalStore::Key::links);
    ASSERT_EQ(::symlink(QFile::encodeName(managed).constData(), QFile::encodeName(path).constData()), 0);

    ASSERT_TRUE(store.loadList<SavedLink>(LocalStore::Key::links).has_value());
    const SavedLink link{QUuid::createUuid(), QStringLiteral("Docs"), QStringLiteral("https://example.org"),
                         QDateTime::currentDateTimeUtc(), false};
    ASSERT_TRUE(store.saveList(LocalStore::Key::links, QList<SavedLink>{link}));
    EXPECT_EQ(entryKind(path), u"link");
    EXPECT_TRUE(readFile(managed).contains("https://example.org"));
}

TEST(LocalStoreTest, TemporariesLeftByAnInterruptedSaveAreRemovedAtStart)
{
    const QString folder = dataHome() + u"/Amvo";
    const QStringList stale{folder + u"/.clipboardItems.json.tmp-1x2y", folder + u"/Clipboard/.clipboard-1.png.tmp-9z"};
    for (const QString &path : stale)
        writeFile(path, "private copied text");
    writeFile(folder + u"/Clipboard/clipboard-1.png", "png");

    LocalStore store;
    for (const QString &path : stale)
        EXPECT_FALSE(QFile::exists(path)) << qPrintable(path);
    EXPECT_TRUE(QFile::exists(folder + u"/Clipboard/clipboard-1.png"));
}

TEST(LocalStoreTest, FileRemovedAfterLoadIsRecreated)
{
    LocalStore store;
    const QString path = store.fileOf(LocalStore::Key::links);
    writeFile(path, "[]");
    ASSERT_TRUE(store.loadList<SavedLink>(LocalStore::Key::links).has_value());
    QFile::remove(path);
    EXPECT_TRUE(store.save(LocalStore::Key::links, QJsonArray()));
    EXPECT_TRUE(QFile::exists(path));
}

TEST(LocalStoreTest, RecordsAreSortedPrettyJsonWithWholeSecondDates)
{
    LocalStore store;
    ASSERT_FALSE(store.loadList<SavedLink>(LocalStore::Key::links).has_value());
    const QDateTime added = QDateTime(QDate(2026, 3, 2), QTime(9, 30, 15, 750), QTimeZone::utc());
    const SavedLink link{QUuid::fromString(QStringLiteral("{6f1c2b34-5a6d-4e7f-8a9b-0c1d2e3f4a5b}")),
                         QStringLiteral("Docs"), QStringLiteral("https://example.org"), added, true};
    ASSERT_TRUE(store.saveList(LocalStore::Key::links, QList<SavedLink>{link}));

    const QByteArray bytes = readFile(store.fileOf(LocalStore::Key::links));
    EXPECT_TRUE(bytes.contains("\"dateAdded\": \"2026-03-02T09:30:15Z\""));
    EXPECT_TRUE(bytes.contains("\"id\": \"6F1C2B34-5A6D-4E7F-8A9B-0C1D2E3F4A5B\""));
    EXPECT_LT(bytes.indexOf("\"dateAdded\""), bytes.indexOf("\"id\""));
    EXPECT_LT(bytes.indexOf("\"id\""), bytes.indexOf("\"isFavorite\""));
    EXPECT_TRUE(bytes.contains('\n'));

    const auto loaded = store.loadList<SavedLink>(LocalStore::Key::links);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->first().dateAdded, added.addMSecs(-750));
}

TEST(LocalStoreTest, LegacyFolderIsCopiedOnceAndInOrder)
{
    const struct
    {
        const char *name;
        bool tovik;
        bool tvrail;
        bool amvoExists;
        const char *expected; // content of links.json in Amvo, or nullptr
    } cases[] = {
        {"both legacy folders", true, true, false, "tovik"},
        {"only TVRail", false, true, false, "tvrail"},
        {"Amvo present but empty", true, false, true, nullptr},
        {"no legacy folder", false, false, false, nullptr},
    };
    for (const auto &c : cases) {
        const QString base = dataHome();
        QDir(base).removeRecursively();
        QDir().mkpath(base);
        if (c.tovik) {
            writeFile(base + u"/Tovik/links.json", "tovik");
            writeFile(base + u"/Tovik/Clipboard/a.png", "png");
        }
        if (c.tvrail)
            writeFile(base + u"/TVRail/links.json", "tvrail");
        if (c.amvoExists)
            QDir().mkpath(base + u"/Amvo");

        LocalStore store;
        const QString copied = store.directory() + u"/links.json";
        if (c.expected) {
            EXPECT_EQ(readFile(copied), QByteArray(c.expected)) << c.name;
        } else {
            EXPECT_FALSE(QFile::exists(copied)) << c.name;
        }
        if (c.tovik && !c.amvoExists) {
            EXPECT_TRUE(QFile::exists(store.directory() + u"/Clipboard/a.png")) << c.name;
        }
        EXPECT_EQ(QFileInfo::exists(base + u"/Tovik"), c.tovik) << c.name;
        EXPECT_EQ(QFileInfo::exists(base + u"/TVRail"), c.tvrail) << c.name;
        EXPECT_EQ(modeOf(store.directory()), 0700) << c.name;
    }
}

// One file that cannot be copied does not keep the others from arriving;
// a record that did not arrive is neither replaced by an empty one nor given
// up on: the copy is finished at a later start.
TEST(LocalStoreTest, LegacyCopyGoesOnPastWhatItCannotReadAndFinishesLater)
{
    const QString legacy = dataHome() + u"/Tovik";
    writeFile(legacy + u"/links.json", "links");
    writeFile(legacy + u"/Clipboard/a.png", "png");
    ASSERT_TRUE(makeUnreadable(legacy + u"/Clipboard/0-unreadable.png", UnreadableKind::namedPipe));
    ASSERT_TRUE(makeUnreadable(legacy + u"/pomodoro.json", UnreadableKind::namedPipe));
    {
        LocalStore store;
        EXPECT_EQ(readFile(store.fileOf(LocalStore::Key::links)), "links");
        EXPECT_EQ(readFile(store.directory() + u"/Clipboard/a.png"), "png");
        EXPECT_FALSE(store.loadRecord<PomodoroState>(LocalStore::Key::pomodoro).has_value());
        EXPECT_FALSE(store.save(LocalStore::Key::pomodoro, samplePomodoro().toJson()));
        EXPECT_FALSE(QFile::exists(store.fileOf(LocalStore::Key::pomodoro)));
    }

    QFile::remove(legacy + u"/pomodoro.json");
    QFile::remove(legacy + u"/Clipboard/0-unreadable.png");
    writeFile(legacy + u"/pomodoro.json", LocalStore::encode(samplePomodoro().toJson()));
    writeFile(legacy + u"/links.json", "changed in the old folder since");
    {
        LocalStore store;
        EXPECT_EQ(store.loadRecord<PomodoroState>(LocalStore::Key::pomodoro), samplePomodoro());
        // What arrived earlier is not copied over again.
        EXPECT_EQ(readFile(store.fileOf(LocalStore::Key::links)), "links");
    }

    // Once everything arrived the old folder is left alone.
    writeFile(legacy + u"/webSearchProviders.json", "[]");
    LocalStore store;
    EXPECT_FALSE(QFile::exists(store.fileOf(LocalStore::Key::webSearchProviders)));
}

ino_t inodeOf(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// Every save waits for the disk: a record whose bytes did not change since
// they were read or written is not written again.
TEST(LocalStoreTest, AnUnchangedRecordIsNotWrittenAgain)
{
    LocalStore store;
    const QString path = store.fileOf(LocalStore::Key::pomodoro);
    writeFile(path, LocalStore::encode(samplePomodoro().toJson()));
    const ino_t original = inodeOf(path);
    ASSERT_TRUE(store.loadRecord<PomodoroState>(LocalStore::Key::pomodoro).has_value());
    ASSERT_TRUE(store.save(LocalStore::Key::pomodoro, samplePomodoro().toJson()));
    EXPECT_EQ(inodeOf(path), original);

    PomodoroState changed = samplePomodoro();
    changed.remaining = 7;
    ASSERT_TRUE(store.save(LocalStore::Key::pomodoro, changed.toJson()));
    const ino_t rewritten = inodeOf(path);
    EXPECT_NE(rewritten, original);
    ASSERT_TRUE(store.save(LocalStore::Key::pomodoro, changed.toJson()));
    EXPECT_EQ(inodeOf(path), rewritten);
    // Gone from under the store: written again.
    QFile::remove(path);
    ASSERT_TRUE(store.save(LocalStore::Key::pomodoro, changed.toJson()));
    EXPECT_EQ(store.loadRecord<PomodoroState>(LocalStore::Key::pomodoro), changed);
}

// What the store told its observer, in order.
struct SaveReports
{
    QList<std::pair<LocalStore::Key, bool>> seen;
    QObject context;

    explicit SaveReports(LocalStore &store)
    {
        store.setSaveObserver(&context, [this](LocalStore::Key key, bool saved) { seen.append({key, saved}); });
    }
    // The last word on a key after the writer is done and its reports have
    // arrived; none when there was none.
    std::optional<bool> last(LocalStore &store, LocalStore::Key key)
    {
        store.waitForBackgroundSaves();
        QCoreApplication::processEvents();
        std::optional<bool> found;
        for (const auto &[each, saved] : std::as_const(seen)) {
            if (each == key)
                found = saved;
        }
        return found;
    }
};

SavedLink sampleLink(const QString &url)
{
    // Whole seconds, as the stored form keeps them.
    const QDateTime added = QDateTime(QDate(2026, 3, 2), QTime(9, 30, 15), QTimeZone::utc());
    return SavedLink{QUuid::createUuid(), QStringLiteral("Docs"), url, added, true};
}

// A write that fails (here: a folder has taken the record's path, which
// stops root too) is said, and the record is written once writing works
// again: after the next write that succeeds, or when the store is flushed.
TEST(LocalStoreTest, AFailedBackgroundWriteIsSaidAndWrittenOnceWritingWorks)
{
    for (const bool byFlush : {false, true}) {
        QDir(dataHome()).removeRecursively();
        LocalStore store;
        SaveReports reports(store);
        ASSERT_FALSE(store.loadList<SavedLink>(LocalStore::Key::links).has_value());
        ASSERT_FALSE(store.loadRecord<PomodoroState>(LocalStore::Key::pomodoro).has_value());
        const QString path = store.fileOf(LocalStore::Key::links);
        ASSERT_TRUE(QDir().mkpath(path));

        store.saveListInBackground(LocalStore::Key::links, QList<SavedLink>{sampleLink(QStringLiteral("https://a.org"))});
        EXPECT_EQ(reports.last(store, LocalStore::Key::links), false);
        EXPECT_TRUE(QFileInfo(path).isDir());
        EXPECT_TRUE(QDir(store.directory()).entryList(QDir::Hidden | QDir::Files).filter(u".tmp-"_qs).isEmpty());

        ASSERT_TRUE(QDir(path).removeRecursively());
        if (byFlush) {
            EXPECT_TRUE(store.flush());
        } else {
            store.saveRecordInBackground(LocalStore::Key::pomodoro, samplePomodoro());
            EXPECT_EQ(reports.last(store, LocalStore::Key::pomodoro), true);
        }
        EXPECT_EQ(reports.last(store, LocalStore::Key::links), true) << byFlush;
        const auto written = store.loadList<SavedLink>(LocalStore::Key::links);
        ASSERT_TRUE(written.has_value()) << byFlush;
        ASSERT_EQ(written->size(), 1);
        EXPECT_EQ(written->first().url, u"https://a.org"_qs);
    }
}

// A full disk: a small tmpfs mounted on the data folder (root only; the
// test is skipped where it cannot mount one). The old file stays whole and
// the new content lands once there is room.
TEST(LocalStoreTest, AFullDiskKeepsTheOldFileAndTheNewContentLandsLater)
{
    const QString folder = dataHome() + u"/Amvo";
    ASSERT_TRUE(QDir().mkpath(folder));
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k,mode=0700") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    struct Unmount
    {
        QString folder;
        ~Unmount() { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); }
    } unmount{folder};

    LocalStore store;
    SaveReports reports(store);
    ASSERT_FALSE(store.loadList<SavedLink>(LocalStore::Key::links).has_value());
    ASSERT_TRUE(store.saveList(LocalStore::Key::links, QList<SavedLink>{sampleLink(u"https://old.org"_qs)}));
    const QByteArray old = readFile(store.fileOf(LocalStore::Key::links));
    const QString filler = folder + u"/filler";
    {
        QFile file(filler);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (file.write(block) == block.size() && file.flush()) {
        }
    }

    QList<SavedLink> links;
    for (int n = 0; n < 40; ++n)
        links.append(sampleLink(u"https://new.org/%1"_qs.arg(n)));
    store.saveListInBackground(LocalStore::Key::links, links);
    EXPECT_EQ(reports.last(store, LocalStore::Key::links), false);
    EXPECT_EQ(readFile(store.fileOf(LocalStore::Key::links)), old);

    ASSERT_TRUE(QFile::remove(filler));
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(reports.last(store, LocalStore::Key::links), true);
    EXPECT_EQ(store.loadList<SavedLink>(LocalStore::Key::links), links);
}

// The writer encodes: the caller hands over values and goes on. Saves of a
// record land in the order they were asked for, a newer one replacing one
// that has not started, and work queued after a save runs after it.
TEST(LocalStoreTest, TheWriterEncodesInOrderAndNeverLetsAnOlderSnapshotWin)
{
    LocalStore store;
    ASSERT_FALSE(store.loadList<SavedLink>(LocalStore::Key::links).has_value());
    QSemaphore release;
    store.runAfterSaves([&release] { release.acquire(); });

    QList<QThread *> encodedOn;
    QList<int> encodedSizes;
    QList<SavedLink> links;
    for (int n = 0; n < 5; ++n) {
        links.append(sampleLink(u"https://site.org/%1"_qs.arg(n)));
        store.saveInBackground(LocalStore::Key::links, [&encodedOn, &encodedSizes, links] {
            encodedOn.append(QThread::currentThread());
            encodedSizes.append(int(links.size()));
            return QJsonValue(JsonCoding::encodeList(links));
        });
    }
    bool fileSeenByLaterWork = false;
    const QString path = store.fileOf(LocalStore::Key::links);
    store.runAfterSaves([&] { fileSeenByLaterWork = readFile(path).contains("https://site.org/4"); });
    EXPECT_FALSE(QFile::exists(path));
    release.release();
    store.waitForBackgroundSaves();

    EXPECT_EQ(encodedSizes, QList<int>{5});
    ASSERT_EQ(encodedOn.size(), 1);
    EXPECT_NE(encodedOn.first(), QThread::currentThread());
    EXPECT_TRUE(fileSeenByLaterWork);
    EXPECT_EQ(store.loadList<SavedLink>(LocalStore::Key::links), links);
}

// An entry of a record that counts how often the writer encodes it.
struct CountedEntry
{
    int number = 0;
    static inline std::atomic_int encoded = 0;
    QJsonValue toJson() const
    {
        ++encoded;
        return QJsonObject{{u"number"_qs, number}};
    }
};

qsizetype entriesIn(const QString &path)
{
    return QJsonDocument::fromJson(readFile(path)).array().size();
}

// A list handed over again as it was last written (another record changed,
// or the quit's save) is neither encoded nor written again. A changed copy
// is; so is the same list again after its write failed, and after its file
// was removed from under the store.
TEST(LocalStoreTest, AnUnchangedListIsNotEncodedAgainUnlessItIsNotOnDisk)
{
    LocalStore store;
    SaveReports reports(store);
    ASSERT_FALSE(store.loadList<SavedLink>(LocalStore::Key::links).has_value());
    const QString path = store.fileOf(LocalStore::Key::links);
    QList<CountedEntry> list(100);
    CountedEntry::encoded = 0;
    store.saveListInBackground(LocalStore::Key::links, list);
    EXPECT_EQ(reports.last(store, LocalStore::Key::links), true);
    const ino_t first = inodeOf(path);
    store.saveListInBackground(LocalStore::Key::links, list);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(CountedEntry::encoded, 100);
    EXPECT_EQ(inodeOf(path), first);

    QList<CountedEntry> changed = list;
    changed[0].number = 1;
    store.saveListInBackground(LocalStore::Key::links, changed);
    store.waitForBackgroundSaves();
    EXPECT_EQ(CountedEntry::encoded, 200);
    EXPECT_NE(inodeOf(path), first);

    changed.append(CountedEntry{2});
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    store.saveListInBackground(LocalStore::Key::links, changed);
    EXPECT_EQ(reports.last(store, LocalStore::Key::links), false);
    ASSERT_TRUE(QDir(path).removeRecursively());
    store.saveListInBackground(LocalStore::Key::links, changed);
    EXPECT_EQ(reports.last(store, LocalStore::Key::links), true);
    EXPECT_EQ(entriesIn(path), 101);

    ASSERT_TRUE(QFile::remove(path));
    store.saveListInBackground(LocalStore::Key::links, changed);
    store.waitForBackgroundSaves();
    EXPECT_EQ(entriesIn(path), 101);
}

// Work that waits on a record (removing files it no longer names) runs only
// once a snapshot handed over before it is on disk, and is given what was
// written: never while the write fails, and never after an older snapshot
// that the writer was busy with when the work was asked for.
TEST(LocalStoreTest, WorkWaitingOnARecordRunsOnceTheRecordIsOnDisk)
{
    LocalStore store;
    ASSERT_FALSE(store.loadList<SavedLink>(LocalStore::Key::links).has_value());
    const QString path = store.fileOf(LocalStore::Key::links);
    QList<qsizetype> seen;
    const auto wait = [&seen](const QJsonValue &written) { seen.append(written.toArray().size()); };

    ASSERT_TRUE(QDir().mkpath(path));
    store.saveListInBackground(LocalStore::Key::links, QList<SavedLink>{sampleLink(u"https://a.org"_qs)});
    store.runAfterSaved(LocalStore::Key::links, wait);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(seen.isEmpty());
    ASSERT_TRUE(QDir(path).removeRecursively());
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(seen, QList<qsizetype>{1});

    // The writer is encoding an older snapshot when a newer one and its
    // work arrive.
    QSemaphore encoding;
    QSemaphore release;
    store.saveInBackground(LocalStore::Key::links, [&] {
        encoding.release();
        release.acquire();
        return QJsonValue(QJsonArray());
    });
    encoding.acquire();
    store.saveListInBackground(LocalStore::Key::links,
                               QList<SavedLink>{sampleLink(u"https://a.org"_qs), sampleLink(u"https://b.org"_qs)});
    store.runAfterSaved(LocalStore::Key::links, wait);
    release.release();
    store.waitForBackgroundSaves();
    EXPECT_EQ(seen, (QList<qsizetype>{1, 2}));

    // The writer was quicker: the snapshot handed over before the work is
    // on disk already when the work is asked for, the same one or a later
    // one the writer found unchanged.
    const QList<SavedLink> three{sampleLink(u"https://a.org"_qs), sampleLink(u"https://b.org"_qs),
                                 sampleLink(u"https://c.org"_qs)};
    store.saveListInBackground(LocalStore::Key::links, three);
    store.waitForBackgroundSaves();
    store.runAfterSaved(LocalStore::Key::links, wait);
    store.waitForBackgroundSaves();
    EXPECT_EQ(seen, (QList<qsizetype>{1, 2, 3}));
}

// A record over the bound is not read at all: it is kept, byte for byte,
// and the store says why it was not loaded, as it does for the others.
TEST(LocalStoreTest, ARecordTooLargeIsKeptAndTheReasonIsKnown)
{
    LocalStore store;
    const QString links = store.fileOf(LocalStore::Key::links);
    QByteArray large = "[" + QByteArray(LocalStore::maximumRecordBytes, ' ') + "]";
    writeFile(links, large);
    EXPECT_FALSE(store.loadList<SavedLink>(LocalStore::Key::links).has_value());
    EXPECT_EQ(store.loadProblem(LocalStore::Key::links), LocalStore::LoadProblem::tooLarge);
    EXPECT_FALSE(store.save(LocalStore::Key::links, QJsonArray()));
    store.saveListInBackground(LocalStore::Key::links, QList<SavedLink>{});
    store.waitForBackgroundSaves();
    EXPECT_EQ(readFile(links), large);

    // At the bound it is loaded.
    writeFile(links, "[" + QByteArray(LocalStore::maximumRecordBytes - 2, ' ') + "]");
    EXPECT_TRUE(store.loadList<SavedLink>(LocalStore::Key::links).has_value());
    EXPECT_EQ(store.loadProblem(LocalStore::Key::links), std::nullopt);

    const QString pomodoro = store.fileOf(LocalStore::Key::pomodoro);
    writeFile(pomodoro, "{ not json");
    EXPECT_FALSE(store.loadRecord<PomodoroState>(LocalStore::Key::pomodoro).has_value());
    EXPECT_EQ(store.loadProblem(LocalStore::Key::pomodoro), LocalStore::LoadProblem::undecodable);
    QFile::remove(pomodoro);
    ASSERT_TRUE(makeUnreadable(pomodoro, UnreadableKind::namedPipe));
    EXPECT_FALSE(store.loadRecord<PomodoroState>(LocalStore::Key::pomodoro).has_value());
    EXPECT_EQ(store.loadProblem(LocalStore::Key::pomodoro), LocalStore::LoadProblem::unreadable);
    EXPECT_FALSE(store.loadRecord<PrayerDay>(LocalStore::Key::prayerDay).has_value());
    EXPECT_EQ(store.loadProblem(LocalStore::Key::prayerDay), std::nullopt);
}

// A home mounted read-only keeps its records readable; the store knows at
// once that nothing can be written, and writes nothing.
TEST(LocalStoreTest, AReadOnlyFolderLoadsItsRecordsAndKnowsWhyNothingIsSaved)
{
    const QString folder = dataHome() + u"/Amvo";
    ReadOnlyFolder readOnly(folder);
    if (!readOnly.isMounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QList<SavedLink> links{sampleLink(u"https://kept.org"_qs)};
    {
        LocalStore writable;
        ASSERT_FALSE(writable.loadList<SavedLink>(LocalStore::Key::links).has_value());
        ASSERT_TRUE(writable.saveList(LocalStore::Key::links, links));
        EXPECT_EQ(writable.folderError(), 0);
    }
    ASSERT_TRUE(readOnly.makeReadOnly());
    const QByteArray bytes = readFile(folder + u"/links.json");

    LocalStore store;
    EXPECT_EQ(store.loadList<SavedLink>(LocalStore::Key::links), links);
    EXPECT_FALSE(store.loadProblem(LocalStore::Key::links).has_value());
    EXPECT_EQ(store.folderError(), EROFS);
    EXPECT_FALSE(store.saveList(LocalStore::Key::links, QList<SavedLink>()));
    EXPECT_EQ(readFile(folder + u"/links.json"), bytes);
}

// XDG_DATA_HOME naming a file: no folder, so no saved copy either.
TEST(LocalStoreTest, ADataFolderUnderAFileHasNoSavedCopyAndSaysWhy)
{
    const QString file = dataHome() + u"/file";
    ASSERT_TRUE(QDir().mkpath(dataHome()));
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    qputenv("XDG_DATA_HOME", file.toUtf8());

    LocalStore store;
    EXPECT_EQ(store.directory(), file + u"/Amvo");
    EXPECT_EQ(store.folderError(), ENOTDIR);
    for (const LocalStore::Key key : LocalStore::allKeys) {
        EXPECT_FALSE(store.load(key, [](const QJsonValue &) { return std::optional<int>(1); }).has_value());
        EXPECT_FALSE(store.loadProblem(key).has_value()) << LocalStore::keyName(key).toStdString();
    }
    EXPECT_FALSE(store.saveList(LocalStore::Key::links, QList<SavedLink>()));
    EXPECT_EQ(QFileInfo(file).size(), 0);
}

TEST(LocalStoreTest, WithoutADataFolderNothingIsWritten)
{
    LocalStore store(QString{});
    EXPECT_FALSE(store.loadList<SavedLink>(LocalStore::Key::links).has_value());
    EXPECT_FALSE(store.save(LocalStore::Key::links, QJsonArray()));
}

} // namespace
