/*
 * Checks the lock that keeps a second copy of the program out: who gets it, which file it is taken
 * on, and where that file lives when the usual folder cannot be used. Exclusion is tested across
 * processes: a forked child asks for the lock and hands the status back as its exit code while the
 * parent holds the lock or has released it. The tests of default paths change environment
 * variables, which the whole process shares, so they save the old values first and put them back
 * at the end.
 */
#include "app/SingleInstanceLock.h"
#include "core/RuntimeFolder.h"

#include "ReadOnlyFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Gives the permission bits without the file type: a regular file's 0100600 becomes 0600. A path
// that cannot be read gives 0, which fails a comparison with a real mode.
unsigned modeOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

using Status = SingleInstanceLock::Status;

class SingleInstanceLockTest : public testing::Test
{
protected:
    QString lockPath() const { return folder.path() + u"/local.kervo.tovik.lock"; }

    // What a second process gets when it asks for the same lock.
    Status statusInAnotherProcess(const QString &standIn = {}) const
    {
        // The child opens the file through a lock object of its own, so it counts as a rival
        // although it inherits the parent's descriptors. It leaves by _exit(), which runs no
        // destructors, so the temporary folder stays for the parent. A lock the child did get ends
        // with it.
        const pid_t child = ::fork();
        if (child == 0) {
            SingleInstanceLock other(lockPath(), standIn);
            const Status status = other.acquire().status;
            ::_exit(int(status));
        }
        int result = 0;
        ::waitpid(child, &result, 0);
        // An exit code carries 8 bits, so the values of Status must stay within 0 to 255 to come
        // back unchanged.
        return Status(WEXITSTATUS(result));
    }

    QTemporaryDir folder;
};

TEST_F(SingleInstanceLockTest, CreatesAPrivateFileAndKeepsOtherProcessesOut)
{
    SingleInstanceLock lock(lockPath());
    EXPECT_EQ(lock.acquire().status, Status::acquired);
    EXPECT_TRUE(lock.isHeld());
    EXPECT_EQ(modeOf(lockPath()), 0600u);
    EXPECT_EQ(lock.acquire().status, Status::acquired); // already held: no second descriptor

    EXPECT_EQ(statusInAnotherProcess(), Status::heldElsewhere);
    // A second lock object in this process is another open file: refused too.
    SingleInstanceLock second(lockPath());
    EXPECT_EQ(second.acquire().status, Status::heldElsewhere);
    EXPECT_FALSE(second.isHeld());

    lock.release();
    // Releasing a lock that is no longer held must do nothing.
    lock.release();
    EXPECT_FALSE(lock.isHeld());
    EXPECT_EQ(statusInAnotherProcess(), Status::acquired);
}

TEST_F(SingleInstanceLockTest, AStaleFileIsReusedWithItsContentUntouched)
{
    // The file's existence is not the lock: the system drops a lock when its process ends, but the
    // file stays behind.
    QFile stale(lockPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("left by a crashed copy");
    stale.close();

    SingleInstanceLock lock(lockPath());
    EXPECT_EQ(lock.acquire().status, Status::acquired);
    QFile reread(lockPath());
    ASSERT_TRUE(reread.open(QIODevice::ReadOnly));
    // The old content shows that the file was opened without being truncated.
    EXPECT_EQ(reread.readAll(), QByteArray("left by a crashed copy"));
}

TEST_F(SingleInstanceLockTest, RefusesWhatIsNotItsOwnRegularFile)
{
    const QString target = folder.path() + u"/victim";
    // The link's target does not exist, so an open that followed the link and created the file
    // would leave "victim" behind.
    ASSERT_TRUE(QFile::link(target, lockPath()));
    SingleInstanceLock linked(lockPath());
    const SingleInstanceLock::Result viaLink = linked.acquire();
    EXPECT_EQ(viaLink.status, Status::failed);
    EXPECT_EQ(viaLink.error, ELOOP);
    EXPECT_FALSE(QFileInfo::exists(target)); // the link was never followed
    // Each kind of entry is removed before the next one is put at the same path.
    QFile::remove(lockPath());

    ASSERT_TRUE(QDir().mkdir(lockPath()));
    SingleInstanceLock directory(lockPath());
    EXPECT_EQ(directory.acquire().error, EISDIR);
    QDir().rmdir(lockPath());

    ASSERT_EQ(::mkfifo(QFile::encodeName(lockPath()).constData(), 0600), 0);
    SingleInstanceLock fifo(lockPath());
    const SingleInstanceLock::Result notRegular = fifo.acquire();
    EXPECT_EQ(notRegular.status, Status::failed);
    // The FIFO belongs to this user with mode 0600, so permissions do not stand in the way: the
    // error reports that it is no regular file.
    EXPECT_EQ(notRegular.error, EACCES);
    QFile::remove(lockPath());

    // Giving a file to another user takes root, so this part runs for root alone. Root is not held
    // back by the file's mode, so the refusal has to come from comparing the owner.
    if (::geteuid() == 0) {
        QFile foreign(lockPath());
        ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
        foreign.close();
        ASSERT_EQ(::chown(QFile::encodeName(lockPath()).constData(), 65534, 65534), 0);
        SingleInstanceLock someoneElses(lockPath());
        EXPECT_EQ(someoneElses.acquire().error, EACCES);
        EXPECT_FALSE(someoneElses.isHeld());
    }
}

// A folder that takes no new file is no sign of another copy: the lock is
// taken at the stand-in, where copies meet as they would at the file.
TEST_F(SingleInstanceLockTest, WhereNoFileCanBeMadeTheStandInIsLocked)
{
    const QString standIn = folder.path() + u"/run/local.kervo.tovik.lock";
    ASSERT_TRUE(QDir().mkpath(folder.path() + u"/run"));
    const QString file = folder.path() + u"/a-file";
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ReadOnlyFolder readOnly(folder.path() + u"/read-only");
    // Where nothing can be mounted, the read-only case is left out and the others still run.
    const bool mounted = readOnly.makeReadOnly();

    struct Case
    {
        const char *name;
        QString path;
        int error;
    };
    QList<Case> cases{{"under a file", file + u"/local.kervo.tovik.lock", ENOTDIR},
                      {"in no folder", folder.path() + u"/gone/local.kervo.tovik.lock", ENOENT}};
    if (mounted)
        cases.append({"in a read-only folder", folder.path() + u"/read-only/local.kervo.tovik.lock", EROFS});
    for (const Case &c : std::as_const(cases)) {
        SingleInstanceLock alone(c.path);
        const SingleInstanceLock::Result failure = alone.acquire();
        EXPECT_EQ(failure.status, Status::failed) << c.name;
        EXPECT_EQ(failure.error, c.error) << c.name;
        EXPECT_EQ(failure.path, c.path) << c.name;

        SingleInstanceLock lock(c.path, standIn);
        EXPECT_EQ(lock.acquire().status, Status::acquired) << c.name;
        EXPECT_EQ(lock.heldPath(), standIn) << c.name;
        // Forked here by hand because statusInAnotherProcess() asks for lockPath(), which can be
        // created in this test; the child needs the case's own path.
        const pid_t child = ::fork();
        if (child == 0) {
            SingleInstanceLock other(c.path, standIn);
            ::_exit(int(other.acquire().status));
        }
        int result = 0;
        ::waitpid(child, &result, 0);
        EXPECT_EQ(Status(WEXITSTATUS(result)), Status::heldElsewhere) << c.name;
    }
}

// A read-only home that holds the file from an earlier run: the file is
// locked as it is, so a copy whose home is writable still meets it there.
TEST_F(SingleInstanceLockTest, AFileInAReadOnlyFolderIsLockedWhereItIs)
{
    // Mounted while still writable, so the earlier run's file can be made inside it, and turned
    // read-only after that.
    ReadOnlyFolder readOnly(folder.path());
    if (!readOnly.isMounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    QFile earlier(lockPath());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    ASSERT_TRUE(readOnly.makeReadOnly());

    SingleInstanceLock lock(lockPath(), QStringLiteral("/nonexistent/local.kervo.tovik.lock"));
    EXPECT_EQ(lock.acquire().status, Status::acquired);
    EXPECT_EQ(lock.heldPath(), lockPath());
    EXPECT_EQ(statusInAnotherProcess(), Status::heldElsewhere);
    lock.release();
    EXPECT_EQ(statusInAnotherProcess(), Status::acquired);
}

TEST_F(SingleInstanceLockTest, OneLockPerUserDataWhateverTheRuntimeFolder)
{
    // Worked out before the environment changes. Sessions of one user can differ in runtime folder
    // yet share the same data, so the path must not follow that variable.
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + u"/local.kervo.tovik.lock";
    EXPECT_EQ(SingleInstanceLock::defaultPath(), expected);
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstanceLock::defaultPath(), expected);
    qputenv("XDG_RUNTIME_DIR", folder.path().toUtf8());
    EXPECT_EQ(SingleInstanceLock::defaultPath(), expected);
    qputenv("XDG_RUNTIME_DIR", runtime);
}

TEST_F(SingleInstanceLockTest, WithoutADataFolderLivesInThePerUserRuntimeFolder)
{
    const QByteArray home = qgetenv("HOME");
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // Without this variable Qt derives the data folder from HOME, so changing HOME below is enough
    // to make it impossible to create.
    qunsetenv("XDG_DATA_HOME");
    // Folders cannot be made there, not even by root.
    qputenv("HOME", "/proc/self/amvo");
    EXPECT_EQ(SingleInstanceLock::defaultPath(),
              qEnvironmentVariable("XDG_RUNTIME_DIR") + u"/local.kervo.tovik.lock");
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", dataHome);
}

TEST_F(SingleInstanceLockTest, TheRuntimeFolderFallbackIsPrivate)
{

    // Without a session runtime folder: a private folder of our own in the
    // temporary folder, and nothing when someone planted one there first.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmp = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", folder.path().toUtf8());
    const QString fallback = folder.path() + u"/amvo-" + QString::number(::geteuid());
    // Asking for the path also creates the folder, named after the effective user id: for id 1000
    // it is amvo-1000.
    EXPECT_EQ(RuntimeFolder::path(), fallback);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(fallback).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    ::chmod(QFile::encodeName(fallback).constData(), 0777);
    // A folder that others may write to is refused, not put right: the result is empty.
    EXPECT_FALSE(RuntimeFolder::path());
    ::rmdir(QFile::encodeName(fallback).constData());
    // The link leads to a folder this user owns, so it is refused for being a link and not for its
    // owner.
    ASSERT_TRUE(QFile::link(folder.path(), fallback));
    EXPECT_FALSE(RuntimeFolder::path());

    qputenv("XDG_RUNTIME_DIR", runtime);
    // A null value means the variable was not set at all, which differs from being set to an empty
    // text.
    if (tmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmp);
}

} // namespace
