// A downloaded wallpaper archive unpacked into a private folder. Whatever
// the archive holds, nothing may appear outside that folder, nothing in it
// may be a link, and what was written stays within the limits, even when
// the unpacking was refused halfway.
#include "platform/linux/archive/LibarchiveUnpacker.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void requireOnly(const QString &root, const QStringList &allowed, const QString &destination,
                 const ArchiveUnpacker::Limits &limits)
{
    int files = 0;
    qint64 bytes = 0;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (info.isSymLink())
            __builtin_trap();
        const QString relative = path.mid(root.size() + 1);
        bool inside = false;
        for (const QString &prefix : allowed)
            inside = inside || relative == prefix || relative.startsWith(prefix + QLatin1Char('/'));
        if (!inside)
            __builtin_trap();
        if (info.isFile() && path.startsWith(destination + QLatin1Char('/'))) {
            ++files;
            bytes += info.size();
        }
    }
    if (files > limits.maximumFiles || bytes > limits.maximumBytes)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QTemporaryDir sandbox;
    const QString archive = sandbox.filePath(QStringLiteral("library.zip"));
    const QString destination = sandbox.filePath(QStringLiteral("staging"));
    QFile file(archive);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        __builtin_trap();
    file.close();
    QDir().mkpath(destination);

    ArchiveUnpacker::Limits limits;
    limits.maximumFiles = 40;
    limits.maximumBytes = 4 << 20;
    limits.timeLimit = std::chrono::milliseconds(5000);
    (void)LibarchiveUnpacker().unpackZip(archive, destination, limits);
    requireOnly(sandbox.path(), {QStringLiteral("library.zip"), QStringLiteral("staging")}, destination, limits);
    return 0;
}
