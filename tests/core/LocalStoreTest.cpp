#include "core/LocalStore.h"
#include "core/PomodoroState.h"
#include "core/SavedLink.h"

#include "FileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

TEST(LocalStoreTest, UnreadableFileIsNeverOverwritten)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads files whatever their mode";
    LocalStore store;
    const QString path = store.fileOf(LocalStore::Key::links);
    writeFile(path, "[]");
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    EXPECT_FALSE(store.loadList<SavedLink>(LocalStore::Key::links).has_value());
    EXPECT_FALSE(store.save(LocalStore::Key::links, QJsonArray()));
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

TEST(LocalStoreTest, WithoutADataFolderNothingIsWritten)
{
    LocalStore store(QString{});
    EXPECT_FALSE(store.loadList<SavedLink>(LocalStore::Key::links).has_value());
    EXPECT_FALSE(store.save(LocalStore::Key::links, QJsonArray()));
}

} // namespace
