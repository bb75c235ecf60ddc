/*
 * Builds the radio section as a transparent column without margins around the player card, which
 * is created without a parent and becomes this widget's child on joining the layout.
 */
#include "cards/soundscapes/QuranRecitationSection.h"

#include "cards/soundscapes/QuranPlayerCard.h"

#include <QVBoxLayout>

QuranRecitationSection::QuranRecitationSection(AppState &state, QuranAudioManager &radio,
                                               SoundscapeAudioManager &ambient, QWidget *parent)
    : QWidget(parent)
    , m_player(new QuranPlayerCard(state, radio, ambient))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(m_player);
}
