#include "cards/soundscapes/NowPlayingCard.h"

#include "cards/soundscapes/NowPlayingArtwork.h"
#include "cards/soundscapes/NowPlayingHero.h"
#include "cards/soundscapes/QuranRecitationSection.h"
#include "cards/soundscapes/SoundscapeAmbientSection.h"
#include "cards/soundscapes/SoundscapeDisclosure.h"
#include "cards/soundscapes/SoundscapeNowPlayingSummary.h"
#include "cards/soundscapes/SoundscapeSummaryModel.h"
#include "core/L10n.h"
#include "rail/RailMotion.h"
#include "services/QuranAudioManager.h"
#include "services/SoundscapeAudioManager.h"
#include "state/AppState.h"

#include <QVBoxLayout>

NowPlayingCard::NowPlayingCard(AppState &state, QWidget *parent)
    : ModuleCard(QStringLiteral("Soundscapes"), QStringLiteral("music.note"), nullptr, parent)
    , m_state(state)
    , m_artwork(new NowPlayingArtwork(state.ports().network, this))
    , m_summary(new SoundscapeNowPlayingSummary(state, state.quranAudioManager(), state.soundscapeAudioManager()))
    , m_hero(new NowPlayingHero(state, *m_artwork))
    , m_ambient(new SoundscapeAmbientSection(state, state.quranAudioManager(), state.soundscapeAudioManager()))
    , m_radio(new QuranRecitationSection(state, state.quranAudioManager(), state.soundscapeAudioManager()))
    , m_ambientSection(new SoundscapeDisclosure(QStringLiteral("Ambient"), QStringLiteral("leaf"), m_ambient,
                                                [&state] { return RailMotion::reduceMotion(state); }))
    , m_radioSection(new SoundscapeDisclosure(L10n::text(QStringLiteral("Radio"), QStringLiteral("Radio")),
                                              QStringLiteral("dot.radiowaves.left.and.right"), m_radio,
                                              [&state] { return RailMotion::reduceMotion(state); }))
{
    setObjectName(QStringLiteral("soundscapes.card"));
    contentLayout()->setAlignment(Qt::Alignment());
    contentLayout()->addWidget(m_summary);
    contentLayout()->addWidget(m_hero);
    contentLayout()->addWidget(m_ambientSection);
    contentLayout()->addWidget(m_radioSection);

    connect(&m_state, &AppState::changed, this, &NowPlayingCard::refresh);
    connect(&m_state.quranAudioManager(), &QuranAudioManager::changed, this, &NowPlayingCard::refresh);
    connect(&m_state.soundscapeAudioManager(), &SoundscapeAudioManager::changed, this, &NowPlayingCard::refresh);
    refresh();
}

NowPlayingCard::~NowPlayingCard() = default;

bool NowPlayingCard::showsHero() const
{
    return SoundscapeSummaryModel::showsHero(m_state.nowPlaying(), m_state.quranAudioManager(),
                                             m_state.soundscapeAudioManager());
}

void NowPlayingCard::refresh()
{
    const bool hero = showsHero();
    // Also for the same item: its artwork file may have been replaced.
    if (hero)
        m_hero->setItem(m_state.nowPlaying());
    m_hero->setVisible(hero);
    m_summary->setVisible(!hero);
}
