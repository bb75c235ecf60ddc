#include "PactlSoundServerEvents.h"

#include <QProcess>
#include <QProcessEnvironment>

PactlSoundServerEvents::PactlSoundServerEvents(QObject *parent) : QObject(parent) {}

PactlSoundServerEvents::~PactlSoundServerEvents()
{
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

void PactlSoundServerEvents::listen(std::function<void()> changed)
{
    m_changed = std::move(changed);
    if (isListening())
        return;
    delete m_process;
    m_process = new QProcess(this);
    m_process->setProgram(QStringLiteral("pactl"));
    m_process->setArguments({QStringLiteral("subscribe")});
    // The event lines are read in the C locale, where they are not
    // translated.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    m_process->setProcessEnvironment(environment);
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    connect(m_process, &QProcess::readyReadStandardOutput, this, &PactlSoundServerEvents::readEvents);
    connect(m_process, &QProcess::finished, this, &PactlSoundServerEvents::ended);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended();
    });
    m_process->start();
}

bool PactlSoundServerEvents::isListening() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

bool PactlSoundServerEvents::concernsOutputs(const QByteArray &line)
{
    // "Event 'change' on sink #52", "Event 'change' on server #-1" (the
    // default output changed); sink inputs are single streams.
    return line.contains(" on sink #") || line.contains(" on server");
}

void PactlSoundServerEvents::readEvents()
{
    bool changed = false;
    while (m_process->canReadLine())
        changed = concernsOutputs(m_process->readLine()) || changed;
    if (changed && m_changed)
        m_changed();
}

void PactlSoundServerEvents::ended()
{
    // Nothing follows the server any more: what was read may be stale.
    if (m_process)
        m_process->deleteLater();
    m_process = nullptr;
    if (m_changed)
        m_changed();
}
