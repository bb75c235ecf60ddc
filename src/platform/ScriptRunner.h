#pragma once

#include <optional>

#include "ScriptRequest.h"
#include "ScriptResult.h"

// Runs the notes scripts. A runner gets both the script's text and a
// request describing it; a runner for a notes store that speaks no script
// answers the request, in exactly the output format the script would give.
// Called from a background thread, one script at a time.
class ScriptRunner
{
public:
    virtual ~ScriptRunner() = default;
    virtual ScriptResult run(const QString &script, const ScriptRequest &request) = 0;
    // The folder whose readability is the access to the notes, where there
    // is one.
    virtual std::optional<QString> accessFolder() const { return std::nullopt; }
};
