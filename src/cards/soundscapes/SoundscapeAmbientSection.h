#pragma once

#include <QList>
#include <QWidget>

class AmbientSoundTile;
class AppState;
class KitButton;
class KitText;
class QuranAudioManager;
class SoundscapeAudioManager;
struct SoundscapeMix;
struct SoundscapeTrack;

// The ambient mixer: the preset mixes and a clear button, a grid of the
// loops with their volumes, and the last failure to start one. Starting
// anything here stops the radio first, so the two never play together.
class SoundscapeAmbientSection : public QWidget
{
    Q_OBJECT
public:
    SoundscapeAmbientSection(AppState &state, QuranAudioManager &radio, SoundscapeAudioManager &ambient,
                             QWidget *parent = nullptr);

    void chooseMix(const SoundscapeMix &mix);
    void clear();
    void toggle(const SoundscapeTrack &track);

    const QList<KitButton *> &mixButtons() const { return m_mixButtons; }
    KitButton *clearButton() const { return m_clear; }
    const QList<AmbientSoundTile *> &tiles() const { return m_tiles; }
    KitText *errorText() const { return m_error; }

private:
    void refresh();

    AppState &m_state;
    QuranAudioManager &m_radio;
    SoundscapeAudioManager &m_ambient;
    QList<KitButton *> m_mixButtons;
    KitButton *m_clear;
    QList<AmbientSoundTile *> m_tiles;
    KitText *m_error;
};
