#pragma once

#include "platform/StreamPlayer.h"
#include "platform/StreamPlayerFactory.h"

#include <QList>
#include <QPointer>
#include <QUrl>

// A player whose reports the test sends by hand.
class FakeStreamPlayer final : public StreamPlayer
{
    Q_OBJECT
public:
    FakeStreamPlayer(QUrl streamAddress, double startVolume) : address(std::move(streamAddress)), volume(startVolume) {}

    void play() override { ++playCalls; }
    void pause() override { ++pauseCalls; }
    void setVolume(double value) override { volume = value; }
    TimeControlStatus timeControlStatus() const override { return timeControl; }

    void reportItem(ItemStatus status) { Q_EMIT itemStatusChanged(status); }
    void reportTimeControl(TimeControlStatus status)
    {
        timeControl = status;
        Q_EMIT timeControlStatusChanged(status);
    }

    QUrl address;
    double volume;
    int playCalls = 0;
    int pauseCalls = 0;
    TimeControlStatus timeControl = TimeControlStatus::paused;
};

// Keeps a (weak) handle on every player it made, oldest first.
class FakeStreamPlayerFactory final : public StreamPlayerFactory
{
public:
    std::unique_ptr<StreamPlayer> create(const QUrl &address, double volume) override
    {
        auto player = std::make_unique<FakeStreamPlayer>(address, volume);
        created.append(player.get());
        return player;
    }

    FakeStreamPlayer *last() const { return created.isEmpty() ? nullptr : created.last().data(); }

    QList<QPointer<FakeStreamPlayer>> created;
};
