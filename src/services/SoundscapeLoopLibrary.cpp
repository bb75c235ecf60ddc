#include "SoundscapeLoopLibrary.h"

#include "SoundscapeLoopSynthesizer.h"
#include "core/AtomicFile.h"
#include "core/FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace SoundscapeLoopLibrary {

namespace {

std::optional<SoundscapeLoopSynthesizer::Loop> loopFor(const QString &filename)
{
    using Loop = SoundscapeLoopSynthesizer::Loop;
    if (filename == oceanFile)
        return Loop::ocean;
    if (filename == forestFile)
        return Loop::forestBirds;
    if (filename == rainFile)
        return Loop::rain;
    if (filename == streamFile)
        return Loop::stream;
    return std::nullopt;
}

} // namespace

std::optional<QString> locate(const QString &filename)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !FileSystem::ensurePrivateFolder(cache + u"/Amvo"))
        return std::nullopt;
    return locateIn(cache + u"/Amvo/" + folderName, filename);
}

std::optional<QString> locateIn(const QString &folder, const QString &filename)
{
    const std::optional<SoundscapeLoopSynthesizer::Loop> loop = loopFor(filename);
    if (!loop)
        return std::nullopt;
    const QString path = folder + u'/' + filename;
    const QFileInfo existing(path);
    if (existing.isFile() && !existing.isSymLink() && existing.size() > 44)
        return path;
    if (!FileSystem::ensurePrivateFolder(folder))
        return std::nullopt;
    if (!AtomicFile::write(path, SoundscapeLoopSynthesizer::wavFile(SoundscapeLoopSynthesizer::samples(*loop))))
        return std::nullopt;
    return path;
}

} // namespace SoundscapeLoopLibrary
