#pragma once

#include <QString>

#include <optional>

// The outcome of one notes script: its text result (possibly none), or the
// description of why it failed.
struct ScriptResult
{
    bool succeeded = true;
    std::optional<QString> text;
    QString errorDescription;
    // The script could not even be prepared (as opposed to failing to run).
    bool couldNotPrepare = false;

    static ScriptResult success(std::optional<QString> text = std::nullopt) { return {true, std::move(text), {}, false}; }
    static ScriptResult failure(QString description) { return {false, std::nullopt, std::move(description), false}; }
    static ScriptResult unprepared() { return {false, std::nullopt, {}, true}; }
};
