#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The ISO 8601 internet date-time form the web services answer with: a full
// date with dashes, "T", a full time with colons, optional fractional
// seconds, and a zone designator ("Z" or an offset such as +03:00). A text
// without a zone is refused rather than read as local time.
namespace InternetDateTime {

std::optional<QDateTime> parse(const QString &text);

} // namespace InternetDateTime
