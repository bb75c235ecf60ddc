#pragma once

#include "core/AlertCategory.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class Preferences;

// Desktop notifications, now and scheduled, and the generated alert sounds.
class NotificationService : public QObject
{
    Q_OBJECT
public:
    explicit NotificationService(Preferences &preferences, QObject *parent = nullptr);

    void requestPermission();
    // Writes the generated alert sounds ahead of use; errors are ignored.
    void prepareAlertSounds();
    void playGeneratedSound(const QString &soundIdentifier);
    // Removes every pending notification whose identifier starts with one
    // of the prefixes.
    void cancelPendingNotifications(const QStringList &prefixes);
    // An immediate notification. With a category that is switched off,
    // nothing is sent and the completion gets false.
    void send(const QString &title, const QString &body, std::optional<AlertCategory> category = std::nullopt,
              std::function<void(bool)> completion = {});

private:
    Preferences &m_preferences;
};
