/*
 * Parses the files a run leaves behind and collects one line of text for each that fails,
 * beginning with its path. problems() takes the settings file first, then the records, then the
 * calendars, and goes on after a failure so that one report names them all.
 */
#include "RecordsCheck.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>

#include <libical/ical.h>

namespace {

std::optional<QString> jsonProblem(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return path + QStringLiteral(": cannot be read");
    QJsonParseError error{};
    // The parsed document is dropped; a cut-off record shows in the error alone.
    QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return path + QStringLiteral(": ") + error.errorString();
    return std::nullopt;
}

std::optional<QString> calendarProblem(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return path + QStringLiteral(": cannot be read");
    const QByteArray bytes = file.readAll();
    icalcomponent *calendar = icalparser_parse_string(bytes.constData());
    std::optional<QString> problem;
    // libical keeps going past a bad line and notes the error inside the tree, so a calendar that
    // comes back may still hold errors and they are counted separately.
    if (!calendar || icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT)
        problem = path + QStringLiteral(": not a calendar");
    else if (const int errors = icalcomponent_count_errors(calendar); errors > 0)
        problem = path + QStringLiteral(": %1 parse errors").arg(errors);
    // The tree belongs to the caller, also when its root is not a calendar.
    if (calendar)
        icalcomponent_free(calendar);
    return problem;
}

} // namespace

namespace RecordsCheck {

QStringList problems(const QString &recordsFolder, const QString &settingsFile, const QString &calendarsFolder)
{
    QStringList found;
    if (const auto problem = jsonProblem(settingsFile))
        found.append(*problem);
    for (QDirIterator records(recordsFolder, {QStringLiteral("*.json")}, QDir::Files); records.hasNext();) {
        if (const auto problem = jsonProblem(records.next()))
            found.append(*problem);
    }
    // Calendars are searched for in subfolders too, unlike the records above.
    for (QDirIterator calendars(calendarsFolder, {QStringLiteral("*.ics")}, QDir::Files, QDirIterator::Subdirectories);
         calendars.hasNext();) {
        if (const auto problem = calendarProblem(calendars.next()))
            found.append(*problem);
    }
    return found;
}

} // namespace RecordsCheck
