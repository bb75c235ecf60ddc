#include "core/AtomicFile.h"
#include "core/FileSystem.h"

#include "FileContents.h"
#include "FileMode.h"
#include "UnreadablePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QStringList hiddenEntries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeIf([](const QString &name) { return !name.startsWith(u'.'); });
    return names;
}

class AtomicFileTest : public testing::Test
{
protected:
    QTemporaryDir m_dir;
    QString path(const char *name) const { return m_dir.path() + u'/' + QLatin1StringView(name); }
};

TEST_F(AtomicFileTest, ALinkAtTheTargetIsReplacedNotFollowed)
{
    writeFile(path("elsewhere"), "theirs");
    ASSERT_EQ(::symlink("elsewhere", QFile::encodeName(path("record")).constData()), 0);

    ASSERT_TRUE(AtomicFile::write(path("record"), "ours", 0640));
    EXPECT_EQ(entryKind(path("record")), u"file");
    EXPECT_EQ(readFile(path("record")), "ours");
    EXPECT_EQ(fileMode(path("record")), 0640);
    EXPECT_EQ(readFile(path("elsewhere")), "theirs");
    EXPECT_TRUE(hiddenEntries(m_dir.path()).isEmpty());
}

TEST_F(AtomicFileTest, AFailedWriteKeepsTheOldContentAndLeavesNoTemporary)
{
    // A folder at the target: the temporary is written, the rename fails.
    QDir().mkdir(path("busy"));
    EXPECT_FALSE(AtomicFile::write(path("busy"), "new"));
    EXPECT_EQ(entryKind(path("busy")), u"folder");
    EXPECT_TRUE(hiddenEntries(m_dir.path()).isEmpty());

    // A folder that does not exist: nothing can be created.
    EXPECT_FALSE(AtomicFile::write(path("missing/record"), "new"));

    writeFile(path("record"), "old");
    ASSERT_TRUE(AtomicFile::write(path("record"), "new"));
    EXPECT_EQ(readFile(path("record")), "new");
    EXPECT_TRUE(hiddenEntries(m_dir.path()).isEmpty());
}

TEST_F(AtomicFileTest, WritingKeepingALinkReplacesTheFileItEndsAt)
{
    QDir().mkdir(path("dotfiles"));
    writeFile(path("dotfiles/settings.json"), "old");
    ASSERT_EQ(::symlink("dotfiles/settings.json", QFile::encodeName(path("first")).constData()), 0);
    ASSERT_EQ(::symlink("first", QFile::encodeName(path("settings.json")).constData()), 0);

    ASSERT_TRUE(AtomicFile::writeKeepingLink(path("settings.json"), "new"));
    EXPECT_EQ(entryKind(path("settings.json")), u"link");
    EXPECT_EQ(entryKind(path("first")), u"link");
    EXPECT_EQ(readFile(path("dotfiles/settings.json")), "new");
    EXPECT_EQ(fileMode(path("dotfiles/settings.json")), 0600);
    EXPECT_TRUE(hiddenEntries(path("dotfiles")).isEmpty());

    makeUnreadable(path("loop"), UnreadableKind::linkLoop);
    EXPECT_FALSE(AtomicFile::writeKeepingLink(path("loop"), "new"));
    EXPECT_EQ(entryKind(path("loop")), u"link");
}

TEST_F(AtomicFileTest, StaleTemporariesAreRemovedAndNothingElse)
{
    writeFile(path(".clipboardItems.json.tmp-3k2j"), "private");
    writeFile(path(".defaults.json.tmp-9x"), "private");
    writeFile(path(".hidden-note"), "keep");
    writeFile(path("notes.tmp-1"), "keep");
    ASSERT_EQ(::symlink("notes.tmp-1", QFile::encodeName(path(".link.json.tmp-1")).constData()), 0);

    AtomicFile::removeStaleTemporaries(m_dir.path(), QStringLiteral("defaults.json"));
    EXPECT_FALSE(QFile::exists(path(".defaults.json.tmp-9x")));
    EXPECT_TRUE(QFile::exists(path(".clipboardItems.json.tmp-3k2j")));

    AtomicFile::removeStaleTemporaries(m_dir.path());
    EXPECT_EQ(hiddenEntries(m_dir.path()), (QStringList{QStringLiteral(".hidden-note"), QStringLiteral(".link.json.tmp-1")}));
    EXPECT_TRUE(QFile::exists(path("notes.tmp-1")));
}

TEST_F(AtomicFileTest, OnlyRegularFilesAreRead)
{
    writeFile(path("plain"), "text");
    EXPECT_EQ(FileSystem::readRegularFile(path("plain")).bytes, "text");
    EXPECT_EQ(FileSystem::readRegularFile(path("plain"), 3).status, FileSystem::ReadResult::Status::tooLarge);
    EXPECT_EQ(FileSystem::readRegularFile(path("absent")).status, FileSystem::ReadResult::Status::missing);
    for (const UnreadableKind kind : allUnreadableKinds) {
        const QString at = m_dir.path() + u"/unreadable-" + QString::number(int(kind));
        ASSERT_TRUE(makeUnreadable(at, kind)) << nameOf(kind);
        // A pipe without a writer would block an ordinary open for ever.
        EXPECT_EQ(FileSystem::readRegularFile(at).status, FileSystem::ReadResult::Status::unreadable) << nameOf(kind);
    }
}

} // namespace
