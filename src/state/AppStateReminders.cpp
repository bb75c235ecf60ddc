// Reminders module: the open reminders, adding one and completing one.
#include "state/AppState.h"

void AppState::refreshReminders()
{
    if (isHidden(RailModule::reminders))
        return;
}

void AppState::addReminder(const ReminderDraft &, std::function<void(bool)>) {}

void AppState::toggleReminder(const ReminderItem &) {}
