#include "TovikFontLoader.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>

namespace TovikFontLoader {

namespace {

QHash<QString, QString> &familiesByPostScriptName()
{
    static QHash<QString, QString> families;
    return families;
}

// The PostScript name sits in the font's "name" table (name id 6); Qt does
// not expose it, so read it from the table directly.
QString postScriptName(const QByteArray &data)
{
    const QRawFont raw(data, 12);
    const QByteArray table = raw.fontTable("name");
    auto u16 = [&](qsizetype at) -> quint16 {
        if (at + 2 > table.size())
            return 0;
        return quint16((quint8(table[at]) << 8) | quint8(table[at + 1]));
    };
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
    if (!families.isEmpty() && !name.isEmpty())
        familiesByPostScriptName().insert(name, families.first());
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
    return familiesByPostScriptName().value(postScriptName);
}

} // namespace TovikFontLoader
