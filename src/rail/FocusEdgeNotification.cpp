#include "FocusEdgeNotification.h"

#include "TovikStyledButton.h"
#include "state/AppState.h"

FocusEdgeNotification::FocusEdgeNotification(AppState &state, QWidget *parent)
    : EdgeNotificationCard(state, {RailModule::focus, QStringLiteral("timer"), 24, 52, 0.28, 12, 78}, parent)
    , m_stop(new TovikStyledButton(TovikStyledButton::Kind::secondary, label(QStringLiteral("Stop"))))
    , m_snooze(new TovikStyledButton(TovikStyledButton::Kind::primary, label(QStringLiteral("Snooze"))))
{
    addControl(m_stop);
    addControl(m_snooze);
    connect(m_stop, &QPushButton::clicked, this, &FocusEdgeNotification::stop);
    connect(m_snooze, &QPushButton::clicked, this, [this] { this->state().snoozePomodoro(snoozeMinutes); });
}

QList<EdgeNotificationCard::Line> FocusEdgeNotification::lines() const
{
    return {
        {label(QStringLiteral("Time is up")), 14, QFont::Bold, false, 1, 0},
        {label(QStringLiteral("Stop now")), 12, QFont::DemiBold, true, 1, 0},
        {label(QStringLiteral("or snooze...")), 12, QFont::DemiBold, true, 0.92, 0},
    };
}

void FocusEdgeNotification::stop()
{
    AppState &appState = state();
    appState.setPomodoroAlertVisible(false);
    // The timer stops and goes back to the full length of its mode.
    PomodoroState pomodoro = appState.pomodoro();
    pomodoro.reset();
    appState.setPomodoro(pomodoro);
    appState.persist();
}
