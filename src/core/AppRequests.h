#pragma once

#include <QObject>

// In-process requests to the shell: open the settings window, open the
// onboarding tour. Posted by whoever offers the action, answered by the shell.
class AppRequests : public QObject
{
    Q_OBJECT
public:
    static AppRequests &instance();

    void postShowSettings() { Q_EMIT showTovikSettings(); }
    void postShowOnboarding() { Q_EMIT showTovikOnboarding(); }

Q_SIGNALS:
    void showTovikSettings();
    void showTovikOnboarding();

private:
    AppRequests() = default;
};
