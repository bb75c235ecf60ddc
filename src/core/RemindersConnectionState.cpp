#include "RemindersConnectionState.h"

#include "L10n.h"

RemindersConnectionState RemindersConnectionState::readyWithoutList()
{
    return {Kind::ready, L10n::text(QStringLiteral("No reminders list yet; the first reminder you add makes one."),
                                    QStringLiteral("No reminders list yet; the first reminder you add makes one."))};
}

QString RemindersConnectionState::detail() const
{
    switch (kind) {
    case Kind::notDetermined: {
        return L10n::text(QStringLiteral("Allow Reminders access to show your Apple reminders."),
                          QStringLiteral("Allow Reminders access to show your reminders."));
    }
    case Kind::denied: {
        // On Linux access is a readable calendars folder, not a privacy switch.
        return L10n::text(QStringLiteral("Enable Reminders access in System Settings."),
                          QStringLiteral("Make the calendars folder readable to show your reminders."));
    }
    case Kind::ready: {
        if (!message.isEmpty())
            return message;
        return L10n::text(QStringLiteral("Apple Reminders is ready."), QStringLiteral("Reminders is ready."));
    }
    case Kind::failed: break;
    }
    return message;
}
