#include "ModuleCard.h"

#include "kit/RailPainting.h"
#include "theme/LiquidGlassSurface.h"

#include <QPainter>
#include <QVBoxLayout>

ModuleCard::ModuleCard(const QString &title, const QString &symbol, QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_symbol(symbol)
    , m_layout(new QVBoxLayout(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_layout->setContentsMargins(inset, inset, inset, inset);
    m_layout->setSpacing(spacing);
    // Narrow content keeps to the leading edge of the full-width card. No
    // vertical alignment: a layout aligned so keeps to the height its size
    // hint asks for, short of what wrapped texts need at the card's width,
    // and squeezes its rows into one another.
    m_layout->setAlignment(Qt::AlignLeading);
    if (content)
        m_layout->addWidget(content, 0, Qt::AlignLeading);
}

void ModuleCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    LiquidGlassSurface(RailPainting::roundedRect(QRectF(rect()), cornerRadius), TovikGlassProfile::card(),
                       RailPainting::colorScheme(this), layoutDirection())
        .paint(painter);
}
