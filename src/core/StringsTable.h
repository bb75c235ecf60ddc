#pragma once

#include <QHash>
#include <QString>

#include <optional>

// A string table in the ".strings" format: "key" = "value"; entries with
// C-style comments and backslash escapes.
class StringsTable
{
public:
    // Absent when the text is not a well-formed table.
    static std::optional<StringsTable> parse(const QString &text);
    // Absent when the file is missing or malformed.
    static std::optional<StringsTable> load(const QString &path);

    std::optional<QString> value(const QString &key) const;
    qsizetype size() const { return m_entries.size(); }

private:
    QHash<QString, QString> m_entries;
};
