#pragma once

#include "platform/ProcessRunner.h"

#include <QHash>
#include <QList>

// Records every request and answers with a result the test chose for the
// program's first argument, or with "not started".
class FakeProcessRunner final : public ProcessRunner
{
public:
    void run(const ProcessRequest &request, std::function<void(ProcessResult)> done) override
    {
        requests.append(request);
        done(results.value(request.arguments.value(0)));
    }

    // Result by first argument ("get-sink-mute", ...).
    static ProcessResult output(const QByteArray &standardOutput)
    {
        ProcessResult result;
        result.started = true;
        result.exitCode = 0;
        result.standardOutput = standardOutput;
        return result;
    }

    QHash<QString, ProcessResult> results;
    QList<ProcessRequest> requests;
};
