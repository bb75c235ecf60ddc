#pragma once

#include <QObject>

// Live radio playback and the radio stations.
class QuranAudioManager : public QObject
{
    Q_OBJECT
public:
    explicit QuranAudioManager(QObject *parent = nullptr);
};
