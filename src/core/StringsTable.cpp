#include "StringsTable.h"

#include <QFile>

namespace {

class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text) {}

    bool parse(QHash<QString, QString> &entries)
    {
        while (skipSpaceAndComments()) {
            QString key;
            QString value;
            if (!quoted(key) || !expect(u'=') || !quoted(value) || !expect(u';'))
                return false;
            entries.insert(key, value);
        }
        return m_ok;
    }

private:
    // Returns true when there is more to read.
    bool skipSpaceAndComments()
    {
        while (m_at < m_text.size()) {
            const QChar c = m_text.at(m_at);
            if (c.isSpace()) {
                ++m_at;
            } else if (m_text.mid(m_at, 2) == u"/*") {
                const qsizetype end = m_text.indexOf(u"*/", m_at + 2);
                if (end < 0)
                    return m_ok = false;
                m_at = end + 2;
            } else if (m_text.mid(m_at, 2) == u"//") {
                const qsizetype end = m_text.indexOf(u'\n', m_at);
                m_at = end < 0 ? m_text.size() : end + 1;
            } else {
                return true;
            }
        }
        return false;
    }

    bool expect(QChar wanted)
    {
        skipSpaceAndComments();
        if (m_at >= m_text.size() || m_text.at(m_at) != wanted)
            return m_ok = false;
        ++m_at;
        return true;
    }

    bool quoted(QString &out)
    {
        skipSpaceAndComments();
        if (m_at >= m_text.size() || m_text.at(m_at) != u'"')
            return m_ok = false;
        ++m_at;
        while (m_at < m_text.size()) {
            const QChar c = m_text.at(m_at++);
            if (c == u'"')
                return true;
            if (c != u'\\') {
                out.append(c);
                continue;
            }
            if (m_at >= m_text.size())
                break;
            const QChar escaped = m_text.at(m_at++);
            switch (escaped.unicode()) {
            case 'n': out.append(u'\n'); break;
            case 't': out.append(u'\t'); break;
            case 'r': out.append(u'\r'); break;
            case 'U':
            case 'u': {
                bool ok = false;
                const uint code = m_text.mid(m_at, 4).toUInt(&ok, 16);
                if (!ok)
                    return m_ok = false;
                out.append(QChar(char16_t(code)));
                m_at += 4;
                break;
            }
            default: out.append(escaped); break;
            }
        }
        return m_ok = false;
    }

    const QString &m_text;
    qsizetype m_at = 0;
    bool m_ok = true;
};

} // namespace

std::optional<StringsTable> StringsTable::parse(const QString &text)
{
    StringsTable table;
    if (!Parser(text).parse(table.m_entries))
        return std::nullopt;
    return table;
}

std::optional<StringsTable> StringsTable::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(QString::fromUtf8(file.readAll()));
}

std::optional<QString> StringsTable::value(const QString &key) const
{
    const auto found = m_entries.constFind(key);
    if (found == m_entries.constEnd())
        return std::nullopt;
    return *found;
}
