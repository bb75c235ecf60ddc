#pragma once

#include <QWidget>

class AppState;
class QuranAudioManager;
class QuranPlayerCard;
class SoundscapeAudioManager;

// The content of the Soundscapes card's "Radio" section: the radio player.
class QuranRecitationSection : public QWidget
{
    Q_OBJECT
public:
    QuranRecitationSection(AppState &state, QuranAudioManager &radio, SoundscapeAudioManager &ambient,
                           QWidget *parent = nullptr);

    QuranPlayerCard *player() const { return m_player; }

private:
    QuranPlayerCard *m_player;
};
