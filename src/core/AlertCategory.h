#pragma once

#include "RawEnum.h"

#include <QStringList>

class Preferences;

// The four kinds of alert, each with an on/off flag and an alert sound in
// the user's settings (raw value + "AlertsEnabled" / "AlertSound").
enum class AlertCategory { focus, calendar, prayer, reminder };

template <>
struct RawNames<AlertCategory>
{
    static constexpr std::array names{"focus", "calendar", "prayer", "reminder"};
};

namespace AlertCategories {

QString enabledKey(AlertCategory category);
QString soundKey(AlertCategory category);

// In the order the settings list them.
QStringList soundOptions(AlertCategory category);
// Not localised; anything unknown reads as "Bell".
QString soundTitle(const QString &soundIdentifier);

// True unless the flag holds the Bool false.
bool isEnabled(AlertCategory category, const Preferences &preferences);
QString sound(AlertCategory category, const Preferences &preferences);

// Prayer and reminder sounds used to follow the calendar sound; keep what
// they sounded like before that link was cut.
void preserveLegacySounds(Preferences &preferences);

} // namespace AlertCategories
