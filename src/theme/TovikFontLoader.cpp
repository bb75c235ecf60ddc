#include "TovikFontLoader.h"

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QResource>

namespace TovikFontLoader {

namespace {

// Faces may be registered on a worker while the interface thread starts.
QMutex familiesMutex;

QHash<QString, QString> &familiesByPostScriptName()
{
    static QHash<QString, QString> families;
    return families;
}

quint16 bigEndian16(const QByteArray &bytes, qsizetype at)
{
    if (at < 0 || at + 2 > bytes.size())
        return 0;
    return quint16((quint8(bytes[at]) << 8) | quint8(bytes[at + 1]));
}

quint32 bigEndian32(const QByteArray &bytes, qsizetype at)
{
    return (quint32(bigEndian16(bytes, at)) << 16) | bigEndian16(bytes, at + 2);
}

// The font's "name" table, found through the file's table directory. Read
// from the bytes as they stand: asking the font system for a table opens a
// font engine, which costs a font match through the whole system's fonts.
QByteArray nameTable(const QByteArray &data)
{
    const quint16 tables = bigEndian16(data, 4);
    for (quint16 index = 0; index < tables; ++index) {
        const qsizetype record = 12 + qsizetype(index) * 16;
        if (record + 16 > data.size())
            break;
        if (data.mid(record, 4) != "name")
            continue;
        const qsizetype offset = bigEndian32(data, record + 8), length = bigEndian32(data, record + 12);
        if (offset + length > data.size())
            return {};
        return data.mid(offset, length);
    }
    return {};
}

// A name of the font's "name" table: the PostScript name is id 6, the
// family id 1 and, where a family has more weights than regular and bold,
// its typographic family id 16. Qt does not expose the table, so it is read
// from the bytes directly.
QString nameRecord(const QByteArray &data, quint16 wanted)
{
    const QByteArray table = nameTable(data);
    const auto u16 = [&](qsizetype at) { return bigEndian16(table, at); };
    const quint16 count = u16(2);
    const quint16 storage = u16(4);
    for (quint16 index = 0; index < count; ++index) {
        const qsizetype record = 6 + qsizetype(index) * 12;
        const quint16 platform = u16(record), nameID = u16(record + 6);
        const quint16 length = u16(record + 8), offset = u16(record + 10);
        const qsizetype start = qsizetype(storage) + offset;
        if (nameID != wanted || start + length > table.size())
            continue;
        const QByteArray bytes = table.mid(start, length);
        if (platform == 1)
            return QString::fromLatin1(bytes);
        QString text;
        for (qsizetype at = 0; at + 1 < bytes.size(); at += 2)
            text.append(QChar((quint8(bytes[at]) << 8) | quint8(bytes[at + 1])));
        return text;
    }
    return {};
}

QString postScriptName(const QByteArray &data)
{
    return nameRecord(data, 6);
}

void remember(const QString &postScriptName, const QString &family)
{
    if (postScriptName.isEmpty() || family.isEmpty())
        return;
    const QMutexLocker locker(&familiesMutex);
    familiesByPostScriptName().insert(postScriptName, family);
}

// The face's bytes where the program carries them, not a copy: the faces
// are stored uncompressed, in pages the program maps read-only from its
// file, and the font system keeps the bytes it registers for the life of
// the process (read, not copied, by FreeType as it draws). A compressed
// face, which has no bytes to point at, is read into memory.
QByteArray contents(const QString &path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.data())
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void registerFile(const QString &path)
{
    const QByteArray data = contents(path);
    if (data.isEmpty())
        return;
    const int id = QFontDatabase::addApplicationFontFromData(data);
    if (id < 0)
        return;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty())
        remember(postScriptName(data), families.first());
}

void readFile(const QString &path)
{
    const QByteArray data = contents(path);
    QString family = nameRecord(data, 16);
    if (family.isEmpty())
        family = nameRecord(data, 1);
    remember(postScriptName(data), family);
}

template<typename Each>
void forEachFile(const QString &name, const QString &extension, Each each)
{
    const QString base = QStringLiteral(":/Fonts/") + name;
    const QString suffix = u'.' + extension;
    if (QFile::exists(base + suffix))
        each(base + suffix);
    // Listed without a name filter: one compiles a pattern, which costs
    // more than reading the faces.
    QStringList parts;
    for (QDirIterator it(base, QDir::Files); it.hasNext();) {
        const QString part = it.next();
        if (part.endsWith(suffix))
            parts.append(part);
    }
    parts.sort();
    for (const QString &part : std::as_const(parts))
        each(part);
}

} // namespace

void registerFont(const QString &name, const QString &extension)
{
    forEachFile(name, extension, registerFile);
}

void readFont(const QString &name, const QString &extension)
{
    forEachFile(name, extension, readFile);
}

QString family(const QString &postScriptName)
{
    const QMutexLocker locker(&familiesMutex);
    return familiesByPostScriptName().value(postScriptName);
}

} // namespace TovikFontLoader
