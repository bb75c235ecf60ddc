#include "PrayerEdgeAlert.h"

#include "PrayerEdgeNotification.h"

PrayerEdgeAlert::PrayerEdgeAlert(AppState &state, QWidget *parent)
    : SideEdgeAlert(state, RailModule::prayers, QStringLiteral("seal"), new PrayerEdgeNotification(state), parent)
{
}

PrayerEdgeNotification *PrayerEdgeAlert::notification() const
{
    return static_cast<PrayerEdgeNotification *>(card());
}
