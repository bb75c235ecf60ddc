/*
 * Lays out a row of icon, three stacked texts and an optional accessory. The caption is fixed at
 * construction, while setTexts() changes the other two lines, whose labels are the only place the
 * texts are kept: value() and detail() read them back from there. setAccessory() swaps the
 * trailing widget and hands the old one to DeferredRemoval.
 */
#include "cards/today/TodaySummaryTile.h"

#include "cards/CardSymbol.h"
#include "kit/KitText.h"
#include "core/L10n.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"
#include "rail/DeferredRemoval.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

TodaySummaryTile::TodaySummaryTile(const QString &symbol, KitColor tint, const QString &title, QWidget *parent)
    : KitBox(14, parent)
{
    setFill(KitPalette::role(&TovikStyle::surfaceRaised, 0.45));
    setStroke(KitPalette::role(&TovikStyle::hairline, 0.24), 0.8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(11, 11, 11, 11);
    m_row->setSpacing(10);

    auto *icon = new CardSymbol(symbol, 13, tint, QSize(28, 28), this);
    // The backing colour is worked out from tint for the scheme it is given. tint is captured by
    // copy because the parameter ends with the constructor.
    icon->setBacking(8, [tint](TovikColorScheme scheme) { return RailPainting::withOpacity(tint(scheme), 0.13); });
    m_row->addWidget(icon);

    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    auto *caption = new KitText(RailPainting::font(11, QFont::Bold), KitPalette::role(&TovikStyle::secondaryText));
    caption->setText(L10n::text(title, title));
    m_value = new KitText(RailPainting::font(13, QFont::Black), KitPalette::role(&TovikStyle::text));
    m_detail = new KitText(RailPainting::font(10, QFont::DemiBold), KitPalette::role(&TovikStyle::secondaryText));
    column->addWidget(caption);
    column->addWidget(m_value);
    column->addWidget(m_detail);
    // The stretch gives the texts all spare width, which pushes an accessory to the trailing end.
    m_row->addLayout(column, 1);
}

void TodaySummaryTile::setTexts(const QString &value, const QString &detail)
{
    m_value->setText(value);
    m_detail->setText(detail);
}

QString TodaySummaryTile::value() const
{
    return m_value->text();
}

QString TodaySummaryTile::detail() const
{
    return m_detail->text();
}

// Setting the accessory it already has must do nothing, or the same widget would be removed and
// then added again.
void TodaySummaryTile::setAccessory(QWidget *accessory)
{
    if (accessory == m_accessory)
        return;
    // The accessory's own click may be what asked for the change.
    DeferredRemoval::remove(m_accessory);
    m_accessory = accessory;
    if (accessory)
        m_row->addWidget(accessory, 0, Qt::AlignVCenter);
}

// At least 62 high, and never less than its texts need: a fixed minimum
// would stand in for the layout's, and a scrolled card pressed to its
// minimum would squeeze the lines into one another.
QSize TodaySummaryTile::minimumSizeHint() const
{
    QSize size = KitBox::minimumSizeHint();
    // A layout that needs 50 gives 62; one that needs 80 keeps 80.
    size.setHeight(std::max(size.height(), leastHeight));
    return size;
}

QSize TodaySummaryTile::sizeHint() const
{
    QSize size = KitBox::sizeHint();
    size.setHeight(std::max(size.height(), leastHeight));
    return size;
}
