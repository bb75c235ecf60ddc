#include "QProcessRunner.h"

#include "base/Clock.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <memory>

QProcessRunner::QProcessRunner(Clock &clock, QObject *parent) : QObject(parent), m_clock(clock) {}

QProcessRunner::~QProcessRunner()
{
    // Children still running are killed with their QProcess, unanswered.
    for (QProcess *process : findChildren<QProcess *>()) {
        process->disconnect(this);
        process->kill();
        process->waitForFinished(1000);
    }
}

void QProcessRunner::run(const ProcessRequest &request, std::function<void(ProcessResult)> done)
{
    auto *process = new QProcess(this);
    process->setProgram(request.program);
    process->setArguments(request.arguments);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    if (!request.environment.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &entry : request.environment) {
            const qsizetype equals = entry.indexOf(u'=');
            if (equals > 0)
                environment.insert(entry.left(equals), entry.mid(equals + 1));
        }
        process->setProcessEnvironment(environment);
    }

    struct Run
    {
        ProcessResult result;
        ScheduledWork timeout;
        bool answered = false;
        std::function<void(ProcessResult)> done;
    };
    auto run = std::make_shared<Run>();
    run->done = std::move(done);
    const auto answer = [run, process] {
        if (run->answered)
            return;
        run->answered = true;
        run->timeout.cancel();
        process->deleteLater();
        run->done(run->result);
    };

    connect(process, &QProcess::errorOccurred, this, [run, answer](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            answer();
    });
    connect(process, &QProcess::finished, this, [run, process, answer](int exitCode, QProcess::ExitStatus status) {
        run->result.started = true;
        run->result.exitCode = status == QProcess::NormalExit ? exitCode : -1;
        run->result.standardOutput = process->readAllStandardOutput();
        answer();
    });
    run->timeout = m_clock.after(request.timeout, [run, process] {
        run->result.timedOut = true;
        process->kill();
    });
    process->start();
}
