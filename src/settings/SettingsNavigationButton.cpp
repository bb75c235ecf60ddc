/*
 * Lays a page's symbol and title in a 34-pixel row and shows whether that page is selected.
 * setSelected changes the title's colour role at once and schedules a paint. paintEvent then
 * brings the symbol's tint into line and draws the fill, on which the two child widgets are
 * painted afterwards.
 */
#include "SettingsNavigationButton.h"
#include "kit/KitPalette.h"

#include "kit/KitText.h"
#include "SettingsStyle.h"
#include "SettingsSymbol.h"
#include "theme/TovikStyle.h"

#include <QHBoxLayout>
#include <QPainter>

SettingsNavigationButton::SettingsNavigationButton(TovikSettingsPage page, QWidget *parent)
    : QAbstractButton(parent)
    , m_page(page)
    , m_symbol(new SettingsSymbol(TovikSettingsPages::symbol(page), 14, QSize(20, 20)))
    , m_title(new KitText(TovikSettingsPages::title(page), 14, QFont::DemiBold,
                                TovikStyle::PaletteColor::secondaryText, 1))
{
    setObjectName(QStringLiteral("nav.") + rawValue(page));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(34);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(10);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    // Mouse events over the children go to the button beneath, so a click on the symbol or title
    // counts as one on the button.
    m_symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSelected(false);
}

void SettingsNavigationButton::setSelected(bool selected)
{
    m_selected = selected;
    m_title->setRole(selected ? TovikStyle::PaletteColor::text : TovikStyle::PaletteColor::secondaryText);
    update();
}

void SettingsNavigationButton::retranslate()
{
    m_title->setText(TovikSettingsPages::title(m_page));
}

QSize SettingsNavigationButton::sizeHint() const
{
    // The height repeats the fixed 34 of the constructor, so the two must change together.
    return QSize(layout()->sizeHint().width(), 34);
}

void SettingsNavigationButton::paintEvent(QPaintEvent *)
{
    // The symbol's colour follows the selection and the scheme at paint time.
    const TovikAdaptiveColor symbolColor = m_selected ? TovikStyle::text() : TovikStyle::iconSecondary();
    const QColor tint = KitPalette::resolved(symbolColor, this);
    // The comparison leaves the child alone when its tint is already right.
    if (m_symbol->tint() != tint)
        m_symbol->setTint(tint);
    // The tint comes before this return because both states need it; only the selected one has a
    // fill.
    if (!m_selected)
        return;
    QPainter painter(this);
    SettingsStyle::paintRoundedShape(painter, rect(), 10, KitPalette::resolved(TovikStyle::surfaceRaised(), this, 0.72));
}
