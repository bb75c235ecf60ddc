#include "core/LocalStore.h"
#include "core/PomodoroState.h"
#include "core/SavedLink.h"

#include "FileContents.h"
#include "FileMode.h"
#include "UnreadablePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimeZone>

#include <gtest/gtest.h>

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

TEST(LocalStoreTest, WithoutADataFolderNothingIsWritten)
{
    LocalStore store(QString{});
    EXPECT_FALSE(store.loadList<SavedLink>(LocalStore::Key::links).has_value());
    EXPECT_FALSE(store.save(LocalStore::Key::links, QJsonArray()));
}

} // namespace
