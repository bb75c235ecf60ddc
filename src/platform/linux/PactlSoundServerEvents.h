#pragma once

#include "platform/SoundServerEvents.h"

#include <QObject>

class QProcess;

// The sound server's events through its command-line tool ("pactl
// subscribe", which PipeWire answers too): one child for the life of the
// application, started by the first listen, quiet until something changes.
class PactlSoundServerEvents final : public QObject, public SoundServerEvents
{
    Q_OBJECT
public:
    explicit PactlSoundServerEvents(QObject *parent = nullptr);
    ~PactlSoundServerEvents() override;

    void listen(std::function<void()> changed) override;
    bool isListening() const override;

    // Whether an event line names what the mute state can change with.
    static bool concernsOutputs(const QByteArray &line);

private:
    void readEvents();
    void ended();

    QProcess *m_process = nullptr;
    std::function<void()> m_changed;
};
