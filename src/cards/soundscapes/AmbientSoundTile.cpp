#include "cards/soundscapes/AmbientSoundTile.h"

#include "cards/soundscapes/SettledLayout.h"
#include "core/L10n.h"
#include "kit/KitButton.h"
#include "kit/KitSlider.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "theme/ColorContrast.h"
#include "theme/TovikStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

QColor tint()
{
    return RailModulePresentation::tint(RailModule::nowPlaying);
}

} // namespace

AmbientSoundTile::AmbientSoundTile(const SoundscapeTrack &sound, QWidget *parent)
    : QWidget(parent)
    , m_sound(sound)
    , m_slider(new KitSlider(KitPalette::fixed(tint())))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("soundscapes.tile.") + sound.id);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 9, 10, 9);
    column->setSpacing(7);
    // Room for a title on two lines in every tile, so the tiles keep one
    // height whichever of them wraps.
    // (with room for the marks above and below Arabic letters).
    const int height = std::max(30, int(std::ceil(2 * QFontMetricsF(titleFont()).height())) + 4);
    m_toggle = new KitButton(
        QSize(0, height),
        [this](QPainter &painter, const QRectF &bounds, const KitButton &button, TovikColorScheme scheme) {
            // A starting loop takes the tint in its symbol and mark only:
            // the title and the tile stay as they are until it is heard.
            const bool tinted = m_state != SoundState::off;
            const QColor colour = tinted ? tint() : TovikStyle::text().resolved(scheme);
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            const auto place = [&](QRectF rect) {
                if (rtl)
                    rect.moveLeft(bounds.left() + bounds.right() - rect.right());
                return rect;
            };
            const double symbol = 16;
            const double mark = 14;
            RailPainting::drawSymbol(painter, m_sound.symbol, place(QRectF(0, 0, symbol, bounds.height())), 14, colour);
            const double textWidth = titleWidth(bounds.width());
            RailPainting::drawText(painter, place(QRectF(symbol + 8, 0, textWidth, bounds.height())), m_sound.title,
                                   titleFont(), titleColor(scheme), 2,
                                   (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
            painter.setOpacity(tinted ? 1 : 0.58);
            RailPainting::drawSymbol(painter, button.symbol(),
                                     place(QRectF(bounds.width() - mark, 0, mark, bounds.height())), 12,
                                     tinted ? badgeColor(scheme) : colour);
        });
    m_toggle->setObjectName(QStringLiteral("soundscapes.tileButton"));
    connect(m_toggle, &QAbstractButton::clicked, this, &AmbientSoundTile::toggled);
    column->addWidget(m_toggle);
    m_slider->setRange(0, sliderSteps);
    m_slider->setObjectName(QStringLiteral("soundscapes.volume"));
    m_slider->setVisible(false);
    connect(m_slider, &QSlider::valueChanged, this,
            [this](int value) { Q_EMIT volumeChanged(double(value) / sliderSteps); });
    column->addWidget(m_slider);
    showState(SoundState::off, 0);
}

QFont AmbientSoundTile::titleFont()
{
    return RailPainting::font(12, QFont::Bold);
}

double AmbientSoundTile::titleWidth(double buttonWidth)
{
    // The symbol and its gap before the title, the mark and its gap after.
    return std::max(0.0, buttonWidth - 16 - 14 - 16);
}

QStringList AmbientSoundTile::titleLines() const
{
    return RailPainting::textLines(titleWidth(m_toggle->width()), m_sound.title, titleFont(), 2);
}

QColor AmbientSoundTile::titleColor(TovikColorScheme scheme) const
{
    if (!isActive())
        return TovikStyle::text().resolved(scheme);
    // The tint is a light yellow: the symbol and the mark keep it, the
    // title is the same hue made dark enough to read on the tile.
    const QColor fill = RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), 0.62);
    return ColorContrast::readable(tint(), ColorContrast::over(fill, ColorContrast::cardGround(scheme)));
}

QColor AmbientSoundTile::badgeColor(TovikColorScheme scheme) const
{
    // The check that says the sound plays is a control's state: the tint
    // deepened until it shows on the tile at 3:1.
    const QColor fill = RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), 0.62);
    return ColorContrast::outline(tint(), ColorContrast::over(fill, ColorContrast::cardGround(scheme)));
}

void AmbientSoundTile::showState(SoundState state, double volume)
{
    m_state = state;
    const bool active = isActive();
    m_toggle->setSymbol(state == SoundState::starting ? QStringLiteral("hourglass")
                        : active                      ? QStringLiteral("checkmark.circle.fill")
                                                      : QStringLiteral("plus.circle"));
    m_toggle->setAccessibleDescription(
        state == SoundState::starting ? L10n::text(QStringLiteral("Starting..."), QStringLiteral("Starting...")) : QString());
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(int(std::lround(volume * sliderSteps)));
    const bool resized = m_slider->isVisibleTo(this) != active;
    m_slider->setVisible(active);
    m_slider->setTint(tint());
    m_toggle->update();
    update();
    // The tile grows and shrinks with its slider in the same paint.
    if (resized)
        SettledLayout::settle(this);
}

void AmbientSoundTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QPainterPath shape = RailPainting::roundedRect(QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4), 13);
    const bool active = isActive();
    painter.fillPath(shape, RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), active ? 0.62 : 0.42));
    painter.setPen(QPen(active ? RailPainting::withOpacity(tint(), 0.3)
                                 : RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.24),
                        0.8));
    painter.drawPath(shape);
}
