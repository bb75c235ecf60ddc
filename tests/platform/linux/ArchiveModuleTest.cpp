/*
 * Writes small zips with libarchive and hands them to an ArchiveModule built from a list of
 * library paths to try. unpackZip gives no value on success and a Refusal otherwise, and each
 * refusal is also checked on disk, where nothing may have been written.
 */
#include "platform/linux/ArchiveModule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

namespace {

// A zip of plain files, written with libarchive's writer.
QString writeZip(const QTemporaryDir &folder, const QList<std::pair<QByteArray, QByteArray>> &files)
{
    // The name is fixed, so a second zip in the same folder would replace the first; each caller
    // passes a folder of its own.
    const QString path = folder.filePath(QStringLiteral("archive.zip"));
    archive *writer = archive_write_new();
    archive_write_set_format_zip(writer);
    EXPECT_EQ(archive_write_open_filename(writer, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const auto &[name, content] : files) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        // The size belongs to the entry's header and so is set before the header is written.
        archive_entry_set_size(entry, content.size());
        EXPECT_EQ(archive_write_header(writer, entry), ARCHIVE_OK);
        archive_write_data(writer, content.constData(), size_t(content.size()));
        archive_entry_free(entry);
    }
    // Closing writes the zip's directory of entries, without which the returned path would name an
    // incomplete archive.
    archive_write_close(writer);
    archive_write_free(writer);
    return path;
}

// The module the program loads unpacks, with the port's checks, and the
// program's file writing it takes from the program is there for it.
TEST(ArchiveModule, LoadsAtTheFirstArchiveAndUnpacksWithItsChecks)
{
    // The first path does not exist, so loading has to go on to the second.
    const ArchiveModule archives({QStringLiteral("/nonexistent/libamvo_archive.so"), QStringLiteral(AMVO_ARCHIVE_MODULE)});
    QTemporaryDir folder;
    const QString good = writeZip(folder, {{"Library/a.png", "picture"}});
    const QString unpacked = folder.filePath(QStringLiteral("good"));
    ASSERT_TRUE(QDir().mkpath(unpacked));
    EXPECT_EQ(archives.unpackZip(good, unpacked, {}), std::nullopt);
    QFile file(unpacked + QStringLiteral("/Library/a.png"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "picture");

    QTemporaryDir other;
    // Unpacked into "refused", this name would resolve to outside.png beside that folder, which is
    // the path checked at the end.
    const QString climbing = writeZip(other, {{"../outside.png", "picture"}});
    const QString refused = other.filePath(QStringLiteral("refused"));
    ASSERT_TRUE(QDir().mkpath(refused));
    EXPECT_EQ(archives.unpackZip(climbing, refused, {}), ArchiveUnpacker::Refusal::leavesFolder);
    EXPECT_FALSE(QFile::exists(other.filePath(QStringLiteral("outside.png"))));
}

TEST(ArchiveModule, WithoutTheModuleEveryArchiveIsRefused)
{
    const ArchiveModule archives({QStringLiteral("/nonexistent/libamvo_archive.so")});
    QTemporaryDir folder;
    const QString zip = writeZip(folder, {{"a.png", "picture"}});
    // The second attempt shows that a failed load gives the same refusal again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(archives.unpackZip(zip, folder.path(), {}), ArchiveUnpacker::Refusal::unsupported);
    }
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("a.png"))));
}

} // namespace
