// Access to the user's data folders, the manual refresh of every module and
// minimising the other applications. On this desktop access is no consent
// dialog: it is whether the folders the data lives in can be read, and the
// place to grant it is that folder.
#include "state/AppState.h"

#include "core/L10n.h"
#include "platform/EventStore.h"
#include "platform/OtherApplications.h"
#include "platform/ScriptRunner.h"
#include "platform/UrlOpener.h"
#include "services/CalendarService.h"
#include "services/NotesService.h"
#include "services/RemindersService.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

namespace {

QString text(const char *english)
{
    const QString key = QString::fromUtf8(english);
    return L10n::text(key, key);
}

} // namespace

void AppState::requestCalendarPermission()
{
    setSystemAccessStatusMessage(text("Requesting Calendar access..."));
    setSystemAccessStatusTint(StatusTint::secondary);
    // The check looks at the calendars folder, which may lie on a mount
    // that stalls: it answers later, and the request shows meanwhile.
    QPointer<AppState> self(this);
    m_calendarService->requestAccess([self](bool granted) {
        if (!self)
            return;
        self->setSystemAccessStatusMessage(
            granted ? text("Calendar access is ready.")
                    : L10n::text(QStringLiteral("Calendar access needs System Settings."),
                                 QStringLiteral("Calendar access needs a readable calendars folder.")));
        self->setSystemAccessStatusTint(granted ? StatusTint::success : StatusTint::failure);
        if (granted)
            self->refreshCalendarEvents();
    });
}

void AppState::requestRemindersPermission()
{
    setSystemAccessStatusMessage(text("Requesting Reminders access..."));
    setSystemAccessStatusTint(StatusTint::secondary);
    QPointer<AppState> self(this);
    m_remindersService->requestPermission([self](bool granted) {
        if (!self)
            return;
        self->setSystemAccessStatusMessage(
            granted ? text("Reminders access is ready.")
                    : L10n::text(QStringLiteral("Reminders access needs System Settings."),
                                 QStringLiteral("Reminders access needs a readable calendars folder.")));
        self->setSystemAccessStatusTint(granted ? StatusTint::success : StatusTint::failure);
        if (granted)
            self->refreshReminders();
    });
}

void AppState::requestNotesPermission()
{
    setSystemAccessStatusMessage(text("Requesting Notes automation..."));
    setSystemAccessStatusTint(StatusTint::secondary);
    QPointer<AppState> self(this);
    m_notesService->requestAutomationAccess([self](bool granted) {
        if (!self)
            return;
        self->setSystemAccessStatusMessage(
            granted ? text("Notes automation is ready.")
                    : L10n::text(QStringLiteral("Notes automation needs System Settings."),
                                 QStringLiteral("Notes access needs a readable notes folder.")));
        self->setSystemAccessStatusTint(granted ? StatusTint::success : StatusTint::failure);
        if (granted) {
            self->refreshAppleNoteFolders(true);
            self->refreshAppleNotes(true);
        }
    });
}

void AppState::requestDesktopPermission()
{
    // The folder the screenshot capture watches.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QFileInfo folder(desktop);
    if (desktop.isEmpty() || !folder.isDir()) {
        setSystemAccessStatusMessage(text("Desktop folder was not found."));
        setSystemAccessStatusTint(StatusTint::failure);
        return;
    }
    const bool readable = folder.isReadable() && folder.isExecutable();
    setSystemAccessStatusMessage(readable ? text("Desktop access is ready.")
                                          : L10n::text(QStringLiteral("Desktop access needs System Settings."),
                                                       QStringLiteral("Desktop access needs a readable Desktop folder.")));
    setSystemAccessStatusTint(readable ? StatusTint::success : StatusTint::failure);
}

namespace {

// Shows the folder that grants an access; one that does not exist yet is
// shown from its parent, where the user can make it.
void openAccessFolder(UrlOpener *opener, const std::optional<QString> &folder)
{
    if (!opener || !folder || folder->isEmpty())
        return;
    QString shown = *folder;
    if (!QFileInfo(shown).isDir())
        shown = QFileInfo(shown).absolutePath();
    opener->open(QUrl::fromLocalFile(shown));
}

} // namespace

void AppState::openRemindersAccessSettings()
{
    openAccessFolder(m_ports.urlOpener, m_ports.eventStore ? m_ports.eventStore->accessFolder() : std::nullopt);
}

void AppState::openCalendarAccessSettings()
{
    // Calendars and reminders live in the same folder.
    openRemindersAccessSettings();
}

void AppState::openNotesAccessSettings()
{
    openAccessFolder(m_ports.urlOpener, m_ports.notesScriptRunner ? m_ports.notesScriptRunner->accessFolder() : std::nullopt);
}

void AppState::openDesktopAccessSettings()
{
    openAccessFolder(m_ports.urlOpener, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

void AppState::refreshAllModules()
{
    refreshCalendarEvents();
    refreshReminders();
    refreshAppleNoteFolders(true);
    refreshAppleNotes(true);
    refreshNowPlaying();
    refreshTodayWeather(true);
    refreshPrayerTimesIfNeeded();
}

void AppState::minimizeAllApplications()
{
    const int hidden = m_ports.otherApplications ? m_ports.otherApplications->minimizeAll() : 0;
    if (hidden > 0) {
        setSystemAccessStatusMessage(
            L10n::plural(QStringLiteral("apps.hiddenCount"), hidden, QStringLiteral("Hid %d app."), QStringLiteral("Hid %d apps.")));
        setSystemAccessStatusTint(StatusTint::success);
    } else {
        setSystemAccessStatusMessage(text("No visible apps were found."));
        setSystemAccessStatusTint(StatusTint::secondary);
    }
}
