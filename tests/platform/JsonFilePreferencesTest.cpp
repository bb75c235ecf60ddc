/*
 * Drives the file-backed preferences against the file at their default path and judges the result
 * mostly through a second, newly built instance, which knows only what reached the disk. Several
 * tests plant something at that path first, because an instance deals with what it finds there
 * while it is being built. Without a clock a change is on disk by the time the setter returns;
 * with one it waits for the write delay or for the end of the instance.
 */
#include "platform/linux/JsonFilePreferences.h"

#include "FakeClock.h"
#include "FileMode.h"
#include "UnreadablePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(JsonFilePreferencesTest, ValuesKeepTheirTypesAcrossRestarts)
{
    const QString path = JsonFilePreferences::defaultPath();
    {
        // This scope ends the writer before the file's mode is checked and its values are read
        // back.
        JsonFilePreferences preferences;
        QSignalSpy changes(&preferences, &Preferences::valueChanged);
        preferences.setValue(QStringLiteral("showEdgeHandle"), false);
        preferences.setValue(QStringLiteral("statusMenuOpenHoldDuration"), 5.5);
        preferences.setValue(QStringLiteral("railEdge"), QStringLiteral("left"));
        preferences.setValue(QStringLiteral("railModuleOrder"), QJsonArray{QStringLiteral("notes")});
        // An assertion rather than an expectation, since first() on the next line needs a
        // non-empty list. Four different keys give four signals, in the order they were set.
        ASSERT_EQ(changes.size(), 4);
        EXPECT_EQ(changes.first().first().toString(), u"showEdgeHandle");
    }
    EXPECT_TRUE(path.endsWith(u"/Amvo/defaults.json"));
    // The modes are octal: 0600 and 0700 leave the file and its folder to their owner alone.
    EXPECT_EQ(fileMode(path), 0600);
    EXPECT_EQ(fileMode(QFileInfo(path).absolutePath()), 0700);

    JsonFilePreferences reread;
    // The type is checked apart from the value because boolean() also reads text and numbers: a
    // stored "no" or 0 would pass the next line too.
    EXPECT_TRUE(reread.value(QStringLiteral("showEdgeHandle")).isBool());
    EXPECT_FALSE(reread.boolean(QStringLiteral("showEdgeHandle")));
    EXPECT_EQ(reread.number(QStringLiteral("statusMenuOpenHoldDuration")), 5.5);
    EXPECT_EQ(reread.string(QStringLiteral("railEdge")), u"left");
    EXPECT_EQ(reread.stringList(QStringLiteral("railModuleOrder")), QStringList{QStringLiteral("notes")});
    EXPECT_FALSE(reread.number(QStringLiteral("railEdge")));

    reread.remove(QStringLiteral("railEdge"));
    // The second instance is built while reread is still alive, so the removal has to be on disk
    // already and cannot wait for a destructor.
    EXPECT_FALSE(JsonFilePreferences().contains(QStringLiteral("railEdge")));
}

// A damaged file, or one far larger than any Amvo writes (read whole, it
// would hold hundreds of megabytes), is kept aside byte for byte and the
// session starts from defaults.
TEST(JsonFilePreferencesTest, ADamagedOrOversizedFileIsKeptAside)
{
    const QString path = JsonFilePreferences::defaultPath();
    const QString folder = QFileInfo(path).absolutePath();
    // This is well-formed JSON with a railEdge of its own, so finding no railEdge later shows that
    // the size alone kept it from being read.
    QByteArray oversized = "{\"railEdge\": \"left\", \"someoneElses\": \"";
    // The filler by itself is exactly the limit; the 38 bytes before it and the 2 after it take
    // the file 40 bytes over.
    oversized += QByteArray(JsonFilePreferences::maximumFileBytes, 'x') + "\"}";
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {{"damaged", "{ broken"}, {"oversized", oversized}};
    for (const auto &c : cases) {
        // Clears the copy set aside by the previous case, which would otherwise make two matches
        // where one is expected below.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();

        JsonFilePreferences preferences;
        EXPECT_FALSE(preferences.contains(QStringLiteral("railEdge"))) << c.name;
        EXPECT_TRUE(preferences.isWritable()) << c.name;
        // Writes a new settings file before the copy is looked for, so the copy is shown to
        // survive the first save as well.
        preferences.setValue(QStringLiteral("railSize"), QStringLiteral("large"));
        const QStringList kept = QDir(folder).entryList({QStringLiteral("defaults.json.damaged-*")});
        ASSERT_EQ(kept.size(), 1) << c.name;
        QFile aside(folder + u'/' + kept.first());
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), c.bytes) << c.name;
        EXPECT_EQ(JsonFilePreferences().string(QStringLiteral("railSize")), u"large") << c.name;
    }
}

TEST(JsonFilePreferencesTest, LenientReadings)
{
    JsonFilePreferences preferences;
    // Each row gives a stored value and its two readings. The number 1 reads as true and as the
    // text "1", while an empty array reads as false and as no text at all.
    const struct
    {
        QJsonValue stored;
        bool boolean;
        std::optional<QString> string;
    } cases[] = {
        {QStringLiteral("YES"), true, QStringLiteral("YES")},
        {QStringLiteral("no"), false, QStringLiteral("no")},
        {1, true, QStringLiteral("1")},
        {0, false, QStringLiteral("0")},
        {QJsonArray(), false, std::nullopt},
    };
    for (const auto &c : cases) {
        preferences.setValue(QStringLiteral("k"), c.stored);
        EXPECT_EQ(preferences.boolean(QStringLiteral("k")), c.boolean);
        EXPECT_EQ(preferences.string(QStringLiteral("k")), c.string);
    }
}

// A file that cannot be opened gives empty bytes, so a contains() check on the result fails
// instead of passing by accident.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Settings that exist but cannot be read are the user's, whatever they hold:
// the session runs on defaults, keeps its changes in memory and never
// replaces what is there.
TEST(JsonFilePreferencesTest, AFileThatCannotBeReadIsNeverWrittenOver)
{
    const QString path = JsonFilePreferences::defaultPath();
    for (const UnreadableKind kind : allUnreadableKinds) {
        QDir(QFileInfo(path).absolutePath()).removeRecursively();
        ASSERT_TRUE(makeUnreadable(path, kind)) << nameOf(kind);
        // Taken before the preferences exist, to be compared once a change and a flush have had
        // their chance to replace the entry.
        const QString before = entryKind(path);

        JsonFilePreferences preferences;
        EXPECT_FALSE(preferences.isWritable()) << nameOf(kind);
        preferences.setValue(QStringLiteral("railEdge"), QStringLiteral("top"));
        EXPECT_EQ(preferences.string(QStringLiteral("railEdge")), u"top") << nameOf(kind);
        preferences.flush();
        EXPECT_EQ(entryKind(path), before) << nameOf(kind);
        // QDir::Hidden matters here: a temporary with a leading dot, such as
        // .defaults.json.tmp-4fj2, would go unlisted without it.
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 0) << nameOf(kind);
    }
}

TEST(JsonFilePreferencesTest, ALinkedSettingsFileStaysALink)
{
    const QString path = JsonFilePreferences::defaultPath();
    const QString managed = QDir::homePath() + u"/dotfiles/amvo.json";
    QDir().mkpath(QFileInfo(managed).absolutePath());
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        // The scope closes the file, so its contents are complete before the preferences read them
        // through the link.
        QFile file(managed);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"railEdge": "left"})");
    }
    ASSERT_EQ(::symlink(QFile::encodeName(managed).constData(), QFile::encodeName(path).constData()), 0);

    JsonFilePreferences preferences;
    EXPECT_EQ(preferences.string(QStringLiteral("railEdge")), u"left");
    preferences.setValue(QStringLiteral("railEdge"), QStringLiteral("right"));
    // Renaming a new file over the path would leave a regular file here and the old value in the
    // target, so both the link and the target's contents are checked.
    EXPECT_EQ(entryKind(path), u"link");
    EXPECT_TRUE(contentOf(managed).contains("\"right\""));
    EXPECT_EQ(JsonFilePreferences().string(QStringLiteral("railEdge")), u"right");
}

TEST(JsonFilePreferencesTest, CloseChangesAreWrittenOnceAndFlushedAtTheEnd)
{
    const QString path = JsonFilePreferences::defaultPath();
    FakeClock clock;
    // Held by pointer so that the test can end it by hand below, while the clock it uses is still
    // alive.
    auto preferences = std::make_unique<JsonFilePreferences>(path, &clock);
    QSignalSpy changes(preferences.get(), &Preferences::valueChanged);
    // Sets 0.00 to 1.00 in 101 steps without moving the clock. Each step signals at once, but none
    // may write, and the file must not exist beforehand for that to show.
    for (int step = 0; step <= 100; ++step)
        preferences->setValue(QStringLiteral("volume"), step / 100.0);
    EXPECT_EQ(changes.size(), 101);
    EXPECT_FALSE(QFile::exists(path));
    // Stops one millisecond short of the delay, so the next advance of one millisecond lands
    // exactly on it.
    clock.advance(JsonFilePreferences::writeDelay - std::chrono::milliseconds(1));
    EXPECT_FALSE(QFile::exists(path));
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(JsonFilePreferences().number(QStringLiteral("volume")), 1.0);
    EXPECT_EQ(clock.pendingCount(), 0);

    preferences->setValue(QStringLiteral("volume"), 0.25);
    // No time has passed since 0.25 was set, so only the destructor can write it; it must also
    // leave no work behind on the clock.
    preferences.reset();
    EXPECT_EQ(clock.pendingCount(), 0);
    EXPECT_EQ(JsonFilePreferences().number(QStringLiteral("volume")), 0.25);
}

TEST(JsonFilePreferencesTest, TemporariesLeftByAnInterruptedSaveAreRemoved)
{
    const QString path = JsonFilePreferences::defaultPath();
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    const QString stale = folder + u"/.defaults.json.tmp-4fj2";
    // Differs from the stale name only in the settings file it belongs to, so the cleanup has to
    // match the whole prefix and not just any temporary.
    const QString foreign = folder + u"/.other.json.tmp-4fj2";
    for (const QString &file : {stale, foreign}) {
        QFile temporary(file);
        ASSERT_TRUE(temporary.open(QIODevice::WriteOnly));
        temporary.write("{ half");
    }
    JsonFilePreferences preferences;
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(foreign));
}

} // namespace
