#include "PomodoroState.h"

#include "JsonCoding.h"
#include "LocaleNumbers.h"
#include "base/Clock.h"

#include <algorithm>
#include <cmath>

void PomodoroState::setFocusMinutes(int minutes)
{
    focusDuration = double(std::clamp(minutes, 1, 180)) * 60;
    if (mode == PomodoroMode::focus && !isRunning)
        remaining = focusDuration;
}

void PomodoroState::reset()
{
    isRunning = false;
    startedAt.reset();
    remaining = durationOfMode();
    finishedPendingNotification = false;
}

void PomodoroState::pause(const QDateTime &now)
{
    if (isRunning && startedAt) {
        remaining -= secondsBetween(*startedAt, now);
        if (remaining <= 0) {
            remaining = 0;
            finishedPendingNotification = true;
        }
    }
    isRunning = false;
    startedAt.reset();
}

void PomodoroState::skip()
{
    mode = mode == PomodoroMode::focus ? PomodoroMode::breakTime : PomodoroMode::focus;
    remaining = durationOfMode();
    isRunning = false;
    startedAt.reset();
    finishedPendingNotification = false;
}

void PomodoroState::start(const QDateTime &now)
{
    isRunning = true;
    startedAt = now;
    finishedPendingNotification = false;
}

void PomodoroState::reconcileAfterLaunch(const QDateTime &now)
{
    if (!isRunning || !startedAt)
        return;
    remaining -= secondsBetween(*startedAt, now);
    startedAt = now;
    if (remaining <= 0) {
        remaining = 0;
        isRunning = false;
        finishedPendingNotification = true;
    }
}

void PomodoroState::migrateDefaultFocusDurationIfNeeded()
{
    if (isRunning || mode != PomodoroMode::focus)
        return;
    // std::round rounds half away from zero.
    if (std::round(focusDuration / 60) == 16) {
        focusDuration = 1500;
        remaining = 1500;
    }
}

QString PomodoroState::displayTime() const
{
    const long long seconds = std::max(0LL, static_cast<long long>(std::ceil(remaining)));
    return LocaleNumbers::minutesSeconds(seconds);
}

QJsonValue PomodoroState::toJson() const
{
    QJsonObject object{
        {QStringLiteral("mode"), rawValue(mode)},
        {QStringLiteral("focusDuration"), focusDuration},
        {QStringLiteral("breakDuration"), breakDuration},
        {QStringLiteral("remaining"), remaining},
        {QStringLiteral("isRunning"), isRunning},
        {QStringLiteral("finishedPendingNotification"), finishedPendingNotification},
    };
    if (startedAt)
        object.insert(QStringLiteral("startedAt"), JsonCoding::encodeDate(*startedAt));
    return object;
}

std::optional<PomodoroState> PomodoroState::fromJson(const QJsonValue &value)
{
    JsonCoding::ObjectReader reader(value);
    PomodoroState state;
    const std::optional<PomodoroMode> mode = fromRawValue<PomodoroMode>(reader.string(QStringLiteral("mode")));
    if (!mode)
        return std::nullopt;
    state.mode = *mode;
    state.focusDuration = reader.number(QStringLiteral("focusDuration"));
    state.breakDuration = reader.number(QStringLiteral("breakDuration"));
    state.remaining = reader.number(QStringLiteral("remaining"));
    state.isRunning = reader.boolean(QStringLiteral("isRunning"));
    state.startedAt = reader.optionalDate(QStringLiteral("startedAt"));
    state.finishedPendingNotification = reader.boolean(QStringLiteral("finishedPendingNotification"));
    if (!reader.ok())
        return std::nullopt;
    return state;
}
