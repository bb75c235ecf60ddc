/*
 * Builds the ambient mixer once, from the mixes and tracks the sound service lists at
 * construction, and then keeps it in step with that service. A press on a mix or a tile goes to
 * the service rather than to the widgets; the service's changed signal runs refresh, which brings
 * the tiles, the clear button and the error line up to date. Choosing a mix or toggling a tile
 * stops the radio first, while clearing and volume changes leave it alone. Choosing, clearing and
 * toggling end by having the app state refresh what is playing, after the audio calls it should
 * reflect.
 */
#include "cards/soundscapes/SoundscapeAmbientSection.h"

#include "cards/soundscapes/AmbientSoundTile.h"
#include "cards/soundscapes/SettledLayout.h"
#include "kit/KitButton.h"
#include "kit/KitPalette.h"
#include "kit/KitText.h"
#include "core/L10n.h"
#include "kit/RailPainting.h"
#include "kit/TovikSecondaryButtonStyle.h"
#include "services/QuranAudioManager.h"
#include "services/SoundscapeAudioManager.h"
#include "state/AppState.h"
#include "theme/TovikStyle.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QString interfaceText(const char *english)
{
    const QString text = QString::fromUtf8(english);
    return L10n::text(text, text);
}

} // namespace

SoundscapeAmbientSection::SoundscapeAmbientSection(AppState &state, QuranAudioManager &radio,
                                                   SoundscapeAudioManager &ambient, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_radio(radio)
    , m_ambient(ambient)
    , m_error(new KitText(RailPainting::font(11, QFont::DemiBold),
                           [](TovikColorScheme scheme) { return KitPalette::orange(scheme); }, 0))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("soundscapes.ambient"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *mixes = new QHBoxLayout;
    mixes->setSpacing(7);
    for (const SoundscapeMix &mix : m_ambient.mixes()) {
        // The row has no parent widget yet, so its buttons get theirs only when the row joins the
        // column below.
        auto *button = new KitButton(
            QSize(0, 26), [this](QPainter &painter, const QRectF &bounds, const KitButton &self, TovikColorScheme scheme) {
                TovikSecondaryButtonStyle::paint(painter, bounds, QString(), self.isDown() ? 1 : 0, scheme);
                const QColor colour = TovikStyle::text().resolved(scheme);
                const double symbol = 12;
                // Room for the title after 8 at each side, the symbol and a gap of 4: a button 100
                // wide leaves 100 - 16 - 12 - 4 = 68.
                const double room = bounds.width() - 16 - symbol - 4;
                const QFont font = KitText::fitted(self.text(), RailPainting::font(11, QFont::Bold), room, 0.82);
                const double textWidth = std::min(room, QFontMetricsF(font).horizontalAdvance(self.text()) + 1);
                // Symbol and title are centred as one block. At width 100 with a textWidth of 40,
                // the block is 56 wide and starts at 50 - 28 = 22.
                const double start = bounds.center().x() - (symbol + 4 + textWidth) / 2;
                const bool rtl = layoutDirection() == Qt::RightToLeft;
                // Mirrors a rectangle within the button for right-to-left layouts: at width 100, a
                // symbol spanning 22 to 34 moves to 66 to 78, so it still comes before the title
                // in reading order.
                const auto place = [&](QRectF rect) {
                    if (rtl)
                        rect.moveLeft(bounds.left() + bounds.right() - rect.right());
                    return rect;
                };
                RailPainting::drawSymbol(painter, self.symbol(), place(QRectF(start, 0, symbol, bounds.height())), 11,
                                         colour);
                RailPainting::drawText(painter, place(QRectF(start + symbol + 4, 0, textWidth, bounds.height())),
                                       self.text(), font, colour, 1, Qt::AlignCenter);
            });
        button->setObjectName(QStringLiteral("soundscapes.mix.") + mix.id);
        button->setText(mix.title);
        button->setSymbol(mix.symbol);
        // The mix is captured by value, because the loop's reference is gone by the time of a
        // click.
        connect(button, &QAbstractButton::clicked, this, [this, mix] { chooseMix(mix); });
        mixes->addWidget(button, 1);
        m_mixButtons.append(button);
    }
    m_clear = new KitButton(QSize(30, 26), [](QPainter &painter, const QRectF &bounds, const KitButton &self,
                                               TovikColorScheme scheme) {
        TovikSecondaryButtonStyle::paint(painter, bounds, QString(), self.isDown() ? 1 : 0, scheme);
        RailPainting::drawSymbol(painter, self.symbol(), bounds, 11, TovikStyle::text().resolved(scheme));
    });
    m_clear->setObjectName(QStringLiteral("soundscapes.clear"));
    m_clear->setSymbol(QStringLiteral("xmark"));
    m_clear->setToolTip(interfaceText("Clear ambient mix"));
    connect(m_clear, &QAbstractButton::clicked, this, &SoundscapeAmbientSection::clear);
    // Without a stretch of its own, so the spare width goes to the mix buttons.
    mixes->addWidget(m_clear);
    column->addLayout(mixes);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    int index = 0;
    for (const SoundscapeTrack &track : m_ambient.tracks()) {
        auto *tile = new AmbientSoundTile(track);
        tile->setToolTip(interfaceText("Mix ambient sounds together."));
        connect(tile, &AmbientSoundTile::toggled, this, [this, track] { toggle(track); });
        connect(tile, &AmbientSoundTile::volumeChanged, this,
                [this, track](double volume) { m_ambient.setVolume(volume, track); });
        // Fills two columns row by row: index 3 lands in row 1, column 1. Aligned to the top, a
        // tile is not stretched when its neighbour is taller.
        grid->addWidget(tile, index / 2, index % 2, Qt::AlignTop);
        m_tiles.append(tile);
        ++index;
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    m_error->setObjectName(QStringLiteral("soundscapes.error"));
    column->addWidget(m_error);

    connect(&m_ambient, &SoundscapeAudioManager::changed, this, &SoundscapeAmbientSection::refresh);
    // The signal reports only later changes, so the first state is fetched by hand. This has to
    // come last, since refresh uses the clear button, the tiles and the error line.
    refresh();
}

void SoundscapeAmbientSection::chooseMix(const SoundscapeMix &mix)
{
    m_radio.stop();
    m_ambient.applyMix(mix);
    m_state.refreshNowPlaying();
}

void SoundscapeAmbientSection::clear()
{
    m_ambient.stop();
    m_state.refreshNowPlaying();
}

void SoundscapeAmbientSection::toggle(const SoundscapeTrack &track)
{
    // The radio stops whichever way the toggle goes, as the track's state is not asked first.
    m_radio.stop();
    m_ambient.toggle(track);
    m_state.refreshNowPlaying();
}

void SoundscapeAmbientSection::refresh()
{
    m_clear->setEnabled(!m_ambient.activeTrackIDs().isEmpty());
    for (AmbientSoundTile *tile : std::as_const(m_tiles))
        tile->showState(m_ambient.soundState(tile->sound()), m_ambient.volume(tile->sound()));
    const std::optional<QString> &error = m_ambient.errorMessage();
    // Set before the visibility changes, so that settling measures the new message.
    m_error->setText(error.value_or(QString()));
    // The line comes and goes with the room for it, in the same paint.
    if (m_error->isVisibleTo(this) != error.has_value()) {
        // The test above uses isVisibleTo, which does not depend on the section itself being on
        // screen, so the line is also kept right while the section is closed.
        m_error->setVisible(error.has_value());
        // Stops at the first widget that is not visible, so a closed section forces no layout
        // above it.
        SettledLayout::settle(this);
    }
}
