#include "ImageCopies.h"

#include "core/AtomicFile.h"
#include "core/FileSystem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ImageCopies {

QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

std::optional<QString> existingCopy(const QString &folder, const QString &namePrefix, const QByteArray &bytes)
{
    const QFileInfoList candidates =
        QDir(folder).entryInfoList({namePrefix + u'*'}, QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &candidate : candidates) {
        if (candidate.size() != bytes.size())
            continue;
        QFile file(candidate.filePath());
        if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
            return candidate.filePath();
    }
    return std::nullopt;
}

bool write(const QString &folder, const QString &path, const QByteArray &bytes)
{
    if (!FileSystem::ensurePrivateFolder(folder))
        return false;
    return AtomicFile::write(path, bytes, 0600);
}

} // namespace ImageCopies
