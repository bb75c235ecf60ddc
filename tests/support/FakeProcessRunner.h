#pragma once

#include "platform/ProcessRunner.h"

#include <QHash>
#include <QList>

#include <deque>

// Records every request and answers at once: with the next of the results
// the test queued, else with the result it chose for the program's first
// argument, or with "not started".
class FakeProcessRunner final : public ProcessRunner
{
public:
    void run(const ProcessRequest &request, std::function<void(ProcessResult)> done) override
    {
        requests.append(request);
        if (!queued.empty()) {
            const ProcessResult next = queued.front();
            queued.pop_front();
            done(next);
            return;
        }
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

    // Exited with this code (and output).
    static ProcessResult exited(int exitCode, const QByteArray &standardOutput = {})
    {
        ProcessResult result = output(standardOutput);
        result.exitCode = exitCode;
        return result;
    }

    QHash<QString, ProcessResult> results;
    std::deque<ProcessResult> queued;
    QList<ProcessRequest> requests;
};
