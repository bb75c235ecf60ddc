#include "core/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class RuntimeFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        previousTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.path().toUtf8());
        qunsetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override { qputenv("TMPDIR", previousTemp); }
    QString expected() const { return temp.path() + u"/amvo-" + QString::number(::getuid()); }

    QTemporaryDir temp;
    QByteArray previousTemp;
};

TEST_F(RuntimeFolderTest, TheSessionsRuntimeFolderComesFirst)
{
    QTemporaryDir session;
    qputenv("XDG_RUNTIME_DIR", session.path().toUtf8());
    EXPECT_EQ(RuntimeFolder::path(), session.path());
}

TEST_F(RuntimeFolderTest, OtherwiseAPrivateFolderInTheTemporaryFolder)
{
    EXPECT_EQ(RuntimeFolder::path(), expected());
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(expected()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Opened to others (by someone else, or by mistake): not trusted.
    ::chmod(QFile::encodeName(expected()).constData(), 0777);
    EXPECT_FALSE(RuntimeFolder::path().has_value());
}

TEST_F(RuntimeFolderTest, AFolderPlantedAsALinkIsRefused)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), expected()));
    EXPECT_FALSE(RuntimeFolder::path().has_value());
}

} // namespace
