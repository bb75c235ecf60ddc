/*
 * Puts an icon beside two stacked labels and paints a bordered box behind them. The constructor
 * and the text setters pass title and detail through L10n::text, so callers hand over the English
 * text and not a translated one. Later changes reuse the same three child widgets.
 */
#include "SettingsStatusRow.h"
#include "kit/KitPalette.h"

#include "kit/KitText.h"
#include "SettingsStyle.h"
#include "SettingsSymbol.h"
#include "core/L10n.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

SettingsStatusRow::SettingsStatusRow(const QString &title, const QString &detail, const QString &symbol,
                                     const QColor &tint, QWidget *parent)
    : QWidget(parent)
    , m_icon(new SettingsSymbol(symbol, 14, QSize(26, 26)))
    , m_title(new KitText(L10n::text(title, title), 12, QFont::Bold, TovikStyle::PaletteColor::text, 1))
    , m_detail(new KitText(L10n::text(detail, detail), 11, QFont::DemiBold,
                                 TovikStyle::PaletteColor::secondaryText, 2))
{
    m_icon->setTint(tint);
    m_icon->setTile(0.12, 8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    // The stretch gives spare width to the texts; the icon keeps its own.
    row->addLayout(texts, 1);
}

void SettingsStatusRow::setTitle(const QString &title)
{
    m_title->setText(L10n::text(title, title));
}

void SettingsStatusRow::setDetail(const QString &detail)
{
    m_detail->setText(L10n::text(detail, detail));
}

// Symbol and tint change together, while the tile given to the icon in the constructor is not set
// again.
void SettingsStatusRow::setSymbol(const QString &symbol, const QColor &tint)
{
    m_icon->setSymbol(symbol);
    m_icon->setTint(tint);
}

void SettingsStatusRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Passing a stroke colour makes paintRoundedShape draw the box slightly inside the widget, so
    // its border is not cut at the edge.
    SettingsStyle::paintRoundedShape(painter, rect(), 12, KitPalette::resolved(TovikStyle::surfaceRaised(), this, 0.5),
                                     KitPalette::resolved(TovikStyle::hairline(), this, 0.32));
}
