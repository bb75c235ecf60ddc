#include "NotificationService.h"

NotificationService::NotificationService(Preferences &preferences, QObject *parent)
    : QObject(parent), m_preferences(preferences)
{
}

void NotificationService::requestPermission() {}

void NotificationService::prepareAlertSounds() {}

void NotificationService::playGeneratedSound(const QString &) {}

void NotificationService::cancelPendingNotifications(const QStringList &) {}

void NotificationService::send(const QString &, const QString &, std::optional<AlertCategory>,
                               std::function<void(bool)> completion)
{
    if (completion)
        completion(false);
}
