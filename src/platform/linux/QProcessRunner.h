#pragma once

#include "platform/ProcessRunner.h"

#include <QObject>

class Clock;

// Runs programs with QProcess, straight from their argument list (never a
// shell). A process that outlives its time-out is killed.
class QProcessRunner final : public QObject, public ProcessRunner
{
    Q_OBJECT
public:
    explicit QProcessRunner(Clock &clock, QObject *parent = nullptr);
    ~QProcessRunner() override;

    void run(const ProcessRequest &request, std::function<void(ProcessResult)> done) override;

private:
    Clock &m_clock;
};
