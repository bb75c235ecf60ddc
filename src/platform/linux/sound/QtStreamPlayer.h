#pragma once

#include "platform/StreamPlayer.h"

class QtStreamPlayerWorker;
class QUrl;

// A live stream played by Qt Multimedia. The media player itself lives on
// the sound thread (QtStreamPlayerWorker); this side only queues the calls
// and keeps the last states it was told, reporting each change on the
// thread that made it, so no call waits on the media framework.
class QtStreamPlayer final : public StreamPlayer
{
    Q_OBJECT
public:
    QtStreamPlayer(const QUrl &address, double volume, QObject *parent = nullptr);
    ~QtStreamPlayer() override;

    void play() override;
    void pause() override;
    void setVolume(double volume) override;
    TimeControlStatus timeControlStatus() const override { return m_timeControl; }

private:
    void post(void (QtStreamPlayerWorker::*call)());
    void take(ItemStatus item, TimeControlStatus timeControl);

    QtStreamPlayerWorker *m_worker;
    ItemStatus m_item = ItemStatus::unknown;
    TimeControlStatus m_timeControl = TimeControlStatus::paused;
};
