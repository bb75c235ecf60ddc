#include "TovikFontLoader.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>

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

// The PostScript name sits in the font's "name" table (name id 6); Qt does
// not expose it, so read it from the table directly.
QString postScriptName(const QByteArray &data)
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
        if (nameID != 6 || start + length > table.size())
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

void registerFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = file.readAll();
    const int id = QFontDatabase::addApplicationFontFromData(data);
    if (id < 0)
        return;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    const QString name = postScriptName(data);
    if (!families.isEmpty() && !name.isEmpty()) {
        const QMutexLocker locker(&familiesMutex);
        familiesByPostScriptName().insert(name, families.first());
    }
}

} // namespace

void registerFont(const QString &name, const QString &extension)
{
    const QString base = QStringLiteral(":/Fonts/") + name;
    if (QFile::exists(base + u'.' + extension))
        registerFile(base + u'.' + extension);
    const QDir split(base);
    for (const QString &entry : split.entryList({u"*." + extension}, QDir::Files, QDir::Name))
        registerFile(split.filePath(entry));
}

QString family(const QString &postScriptName)
{
    const QMutexLocker locker(&familiesMutex);
    return familiesByPostScriptName().value(postScriptName);
}

} // namespace TovikFontLoader
