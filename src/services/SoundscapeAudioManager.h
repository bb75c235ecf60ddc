#pragma once

#include <QObject>

// Ambient sound loops.
class SoundscapeAudioManager : public QObject
{
    Q_OBJECT
public:
    explicit SoundscapeAudioManager(QObject *parent = nullptr);
};
