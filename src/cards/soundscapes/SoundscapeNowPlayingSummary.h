#pragma once

#include <QWidget>

class AppState;
class KitButton;
class KitText;
class QuranAudioManager;
class SoundscapeAudioManager;

// The compact row at the top of the Soundscapes card for the application's
// own audio: what the radio or the ambient loops play, and one button that
// pauses or resumes it (the radio before the loops).
class SoundscapeNowPlayingSummary : public QWidget
{
    Q_OBJECT
public:
    SoundscapeNowPlayingSummary(AppState &state, QuranAudioManager &radio, SoundscapeAudioManager &ambient,
                                QWidget *parent = nullptr);

    KitButton *button() const { return m_button; }
    KitText *titleText() const { return m_title; }
    KitText *subtitleText() const { return m_subtitle; }

    void press();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    AppState &m_state;
    QuranAudioManager &m_radio;
    SoundscapeAudioManager &m_ambient;
    KitButton *m_button;
    KitText *m_title;
    KitText *m_subtitle;
};
