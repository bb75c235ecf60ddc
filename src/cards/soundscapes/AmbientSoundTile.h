#pragma once

#include "services/SoundscapeAudioManager.h"
#include "services/SoundscapeTrack.h"
#include "theme/TovikColorScheme.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

#include <functional>

class KitButton;
class KitSlider;

// One ambient loop in the mixer: a button that switches it on or off and,
// once it plays (or plays and is paused), its volume slider. A loop that
// was started but is not heard yet shows that it is starting, without a
// slider: it may still fail.
class AmbientSoundTile : public QWidget
{
    Q_OBJECT
public:
    static constexpr int sliderSteps = 1000;

    AmbientSoundTile(const SoundscapeTrack &sound, QWidget *parent = nullptr);

    using SoundState = SoundscapeAudioManager::SoundState;

    const SoundscapeTrack &sound() const { return m_sound; }
    // Playing or paused: the loop is heard, or was until it was paused.
    bool isActive() const { return m_state == SoundState::playing || m_state == SoundState::paused; }
    SoundState state() const { return m_state; }
    // Shows the state without announcing anything.
    void showState(SoundState state, double volume);

    // Every tile's title is set at this one size, wrapping to a second
    // line rather than shrinking or being cut.
    static QFont titleFont();
    // The title as it is laid out at the tile's present width.
    QStringList titleLines() const;
    QColor titleColor(TovikColorScheme scheme) const;
    QColor badgeColor(TovikColorScheme scheme) const;

    KitButton *toggleButton() const { return m_toggle; }
    KitSlider *slider() const { return m_slider; }

Q_SIGNALS:
    void toggled();
    // 0 ... 1, as the slider is moved.
    void volumeChanged(double volume);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static double titleWidth(double buttonWidth);

    SoundscapeTrack m_sound;
    SoundState m_state = SoundState::off;
    KitButton *m_toggle;
    KitSlider *m_slider;
};
