#pragma once

#include <QStringList>

// What a run may have damaged: every record the program keeps (the JSON
// files of its data folder and its settings file) must still parse, and
// every iCalendar file of the calendars folder must still parse without an
// error. Answers the problems found, none when all is well.
namespace RecordsCheck {

QStringList problems(const QString &recordsFolder, const QString &settingsFile, const QString &calendarsFolder);

} // namespace RecordsCheck
