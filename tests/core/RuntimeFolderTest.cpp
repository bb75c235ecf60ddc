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
    qputenv("XDG_RUNTIME_DIR", "/run/user/4242");
    EXPECT_EQ(RuntimeFolder::path(), QStringLiteral("/run/user/4242"));
}

TEST_F(RuntimeFolderTest, OtherwiseAPrivateFolderInTheTemporaryFolder)
{
    EXPECT_EQ(RuntimeFolder::path(), expected());
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(expected()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Loosened permissions are tightened again.
    ::chmod(QFile::encodeName(expected()).constData(), 0777);
    EXPECT_EQ(RuntimeFolder::path(), expected());
    ::lstat(QFile::encodeName(expected()).constData(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(RuntimeFolderTest, AFolderPlantedAsALinkIsRefused)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), expected()));
    EXPECT_TRUE(RuntimeFolder::path().isEmpty());
}

} // namespace
