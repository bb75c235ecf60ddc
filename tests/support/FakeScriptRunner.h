#pragma once

#include "platform/ScriptRunner.h"

#include <QList>
#include <QMutex>

#include <functional>

// Records every script it is given and answers with what the test sets.
// Safe to call from the automation thread.
class FakeScriptRunner final : public ScriptRunner
{
public:
    ScriptResult run(const QString &script, const ScriptRequest &request) override
    {
        QMutexLocker locker(&mutex);
        scripts.append(script);
        requests.append(request);
        if (respond)
            return respond(script, request);
        return result;
    }

    QList<QString> recordedScripts()
    {
        QMutexLocker locker(&mutex);
        return scripts;
    }

    QMutex mutex;
    ScriptResult result = ScriptResult::success();
    std::function<ScriptResult(const QString &, const ScriptRequest &)> respond;
    QList<QString> scripts;
    QList<ScriptRequest> requests;
};
