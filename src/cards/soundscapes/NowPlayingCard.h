#pragma once

#include "rail/ModuleCard.h"

class AppState;
class NowPlayingArtwork;
class NowPlayingHero;
class QuranRecitationSection;
class SoundscapeAmbientSection;
class SoundscapeDisclosure;
class SoundscapeNowPlayingSummary;

// The Soundscapes module's card: on top either the summary of the
// application's own audio or the hero of what the desktop's player plays,
// then the ambient mixer and the radio in sections that open on demand.
class NowPlayingCard : public ModuleCard
{
    Q_OBJECT
public:
    explicit NowPlayingCard(AppState &state, QWidget *parent = nullptr);
    ~NowPlayingCard() override;

    bool showsHero() const;
    SoundscapeNowPlayingSummary *summary() const { return m_summary; }
    NowPlayingHero *hero() const { return m_hero; }
    SoundscapeDisclosure *ambientDisclosure() const { return m_ambientSection; }
    SoundscapeDisclosure *radioDisclosure() const { return m_radioSection; }
    SoundscapeAmbientSection *ambient() const { return m_ambient; }
    QuranRecitationSection *radio() const { return m_radio; }

private:
    void refresh();

    AppState &m_state;
    NowPlayingArtwork *m_artwork;
    SoundscapeNowPlayingSummary *m_summary;
    NowPlayingHero *m_hero;
    SoundscapeAmbientSection *m_ambient;
    QuranRecitationSection *m_radio;
    SoundscapeDisclosure *m_ambientSection;
    SoundscapeDisclosure *m_radioSection;
};
