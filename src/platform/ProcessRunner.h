#pragma once

#include "ProcessRequest.h"
#include "ProcessResult.h"

#include <functional>

// Runs helper programs of the desktop (the sound server's command-line
// tool, ...) and reports on the main thread when they end.
class ProcessRunner
{
public:
    virtual ~ProcessRunner() = default;

    virtual void run(const ProcessRequest &request, std::function<void(ProcessResult)> done) = 0;
};
