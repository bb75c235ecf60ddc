#pragma once

#include "RawEnum.h"

#include <QDateTime>
#include <QJsonValue>

#include <optional>

enum class PomodoroMode { focus, breakTime };

template <>
struct RawNames<PomodoroMode>
{
    static constexpr std::array names{"focus", "breakTime"};
};

// The focus timer. While running, the time left at instant t is
// remaining - (t - startedAt); every advance folds the elapsed time into
// remaining and moves startedAt to the moment of the advance.
struct PomodoroState
{
    PomodoroMode mode = PomodoroMode::focus;
    double focusDuration = 1500;
    double breakDuration = 300;
    double remaining = 1500;
    bool isRunning = false;
    std::optional<QDateTime> startedAt;
    bool finishedPendingNotification = false;

    friend bool operator==(const PomodoroState &, const PomodoroState &) = default;

    double durationOfMode() const { return mode == PomodoroMode::breakTime ? breakDuration : focusDuration; }

    void setFocusMinutes(int minutes);
    void reset();
    void pause(const QDateTime &now);
    void skip();
    void start(const QDateTime &now);
    // Folds the time elapsed since startedAt into remaining; used after
    // launch and by the one-second tick alike.
    void reconcileAfterLaunch(const QDateTime &now);
    void migrateDefaultFocusDurationIfNeeded();
    QString displayTime() const;

    QJsonValue toJson() const;
    static std::optional<PomodoroState> fromJson(const QJsonValue &value);
};
