/*
 * Presents a theme as one large button: child widgets hold the name, description and mark, while
 * paintEvent() draws the background and the colour strip by hand. The layout leaves an empty space
 * for that strip, so the spacing set in the constructor and the positions used in painting must
 * agree. setSelected() changes the mark and the stored flag, and the flag then decides the fill
 * and outline of the next paint. It does not touch the button's checked state.
 */
#include "SettingsThemeCard.h"
#include "kit/KitPalette.h"

#include "kit/KitText.h"
#include "SettingsStyle.h"
#include "SettingsSymbol.h"
#include "theme/ColorContrast.h"
#include "theme/TovikStyle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Three circles of 18 that advance by 13 take 44 and fit this frame. Four take 57, which still
// fits the 60 that the frame and the row spacing of 12 give together.
constexpr int swatchFrameWidth = 48;

} // namespace

SettingsThemeCard::SettingsThemeCard(TovikTheme theme, QWidget *parent)
    : QAbstractButton(parent)
    , m_theme(theme)
    , m_title(new KitText(TovikThemes::title(theme), 13, QFont::Bold, TovikStyle::PaletteColor::text))
    , m_detail(new KitText(TovikThemes::detail(theme), 11, QFont::DemiBold,
                                 TovikStyle::PaletteColor::secondaryText))
    , m_mark(new SettingsSymbol(QStringLiteral("circle"), 17, QSize(22, 22)))
{
    setObjectName(QStringLiteral("theme.") + rawValue(theme));
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);
    // Room for the swatches, which paintEvent draws, and the gap after
    // them: a layout puts no spacing beside a spacer, and the four-colour
    // strips run past their frame into that gap.
    row->addSpacing(swatchFrameWidth + row->spacing());
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    row->addLayout(texts, 1);
    row->addWidget(m_mark, 0, Qt::AlignVCenter);
    // Without this the children would receive the mouse events over their area, and a click on the
    // title or the mark could miss the button.
    for (QWidget *child : {static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_detail),
                           static_cast<QWidget *>(m_mark)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Nothing changes in the flag here, but the call gives the mark its first tint.
    setSelected(false);
}

QList<QColor> SettingsThemeCard::swatches(TovikTheme theme, const QColor &heroColor)
{
    const auto rgb = [](double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); };
    switch (theme) {
    case TovikTheme::default_: return {rgb(0.62, 0.79, 1.0), rgb(0.115, 0.108, 0.096), QColor(Qt::white)};
    case TovikTheme::flatOlive: return {rgb(0.955, 0.93, 0.865), rgb(0.56, 0.665, 0.315), rgb(0.93, 0.56, 0.745)};
    case TovikTheme::activeDark:
        return {rgb(0.052, 0.052, 0.05), rgb(1.0, 0.315, 0.095), rgb(0.32, 0.86, 0.36), rgb(0.61, 0.71, 0.95)};
    case TovikTheme::heroLight: {
        const QColor hero = heroColor.toRgb();
        QColor blend = hero;
        // An invalid hero colour skips the blend and is passed on as it is, so the list still has
        // four entries.
        if (hero.isValid()) {
            // Moves a component 58% of the way to 1: 0.2 becomes 0.2 + 0.8 * 0.58 = 0.664, and 1
            // stays 1.
            const auto towardsWhite = [](float component) { return component + (1.0f - component) * 0.58f; };
            blend = QColor::fromRgbF(towardsWhite(hero.redF()), towardsWhite(hero.greenF()),
                                     towardsWhite(hero.blueF()));
        }
        return {rgb(0.975, 0.98, 0.988), hero, blend, rgb(0.17, 0.18, 0.205)};
    }
    }
    return {};
}

void SettingsThemeCard::setSelected(bool selected)
{
    m_selected = selected;
    m_mark->setSymbol(selected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"));
    m_mark->setTint(selected ? TovikThemes::accent() : KitPalette::resolved(TovikStyle::iconSecondary(), this));
    update();
}

QSize SettingsThemeCard::sizeHint() const
{
    // The size comes from the layout, since the button base class knows nothing of the child
    // widgets.
    return layout()->sizeHint();
}

void SettingsThemeCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor fill = m_selected ? KitPalette::resolved(TovikStyle::surfaceRaised(), this, 0.74)
                                   : KitPalette::resolved(TovikStyle::surface(), this, 0.42);
    QColor outline = m_selected ? TovikThemes::accent() : KitPalette::resolved(TovikStyle::hairline(), this);
    outline.setAlphaF(float(outline.alphaF() * (m_selected ? 0.34 : 0.2)));
    SettingsStyle::paintRoundedShape(painter, rect(), 12, fill, outline);
    if (!m_selected)
        m_mark->setTint(KitPalette::resolved(TovikStyle::iconSecondary(), this));

    // The strip: each circle overlaps the one before it; four circles run
    // past the frame on the trailing side.
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ring = KitPalette::resolved(TovikStyle::hairline(), this);
    ring.setAlphaF(float(ring.alphaF() * 0.45));
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const double top = (height() - swatchSide) / 2;
    // Starts at the layout's left margin of 10; the circles then begin at 10, 23, 36 and 49.
    double x = 10;
    // A swatch of about the ground's own colour (black in the dark look,
    // white in the light one) would vanish: it takes a rim that stands out.
    const QColor ground = ColorContrast::over(fill, KitPalette::ground(this));
    const QColor rim = ColorContrast::outline(KitPalette::resolved(TovikStyle::mutedText(), this), ground);
    for (const QColor &color : swatches(m_theme, TovikStyle::heroColor())) {
        // Right-to-left layouts mirror the strip: in a card 300 wide the first circle starts at
        // 300 - 10 - 18 = 272.
        const QRectF circle(rightToLeft ? width() - x - swatchSide : x, top, swatchSide, swatchSide);
        // The colour is laid over the ground before it is measured, so a translucent swatch is
        // judged by what is seen. A contrast under 3 gets the stronger rim.
        const bool faint = ColorContrast::contrast(ColorContrast::over(color, ground), ground) < 3;
        painter.setPen(faint ? QPen(rim, 1.4) : QPen(ring, 0.8));
        painter.setBrush(color);
        painter.drawEllipse(circle.adjusted(0.4, 0.4, -0.4, -0.4));
        x += swatchSide - swatchOverlap;
    }
}
