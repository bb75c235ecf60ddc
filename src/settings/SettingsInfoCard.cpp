/*
 * Stacks widgets or layouts in one vertical layout and paints the rounded surface behind them.
 */
#include "SettingsInfoCard.h"
#include "kit/KitPalette.h"

#include "SettingsStyle.h"
#include "theme/TovikStyle.h"

#include <QPainter>
#include <QVBoxLayout>

SettingsInfoCard::SettingsInfoCard(QWidget *parent) : QWidget(parent), m_rows(new QVBoxLayout(this))
{
    // The margins keep rows clear of the 16-pixel corners; a caller that wants gaps raises the
    // spacing through rows().
    m_rows->setContentsMargins(14, 10, 14, 10);
    m_rows->setSpacing(0);
}

void SettingsInfoCard::addRow(QWidget *row)
{
    m_rows->addWidget(row);
}

void SettingsInfoCard::addRow(QLayout *row)
{
    m_rows->addLayout(row);
}

void SettingsInfoCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    SettingsStyle::paintRoundedShape(painter, rect(), 16, KitPalette::resolved(TovikStyle::surfaceRaised(), this, 0.54),
                                     KitPalette::resolved(TovikStyle::hairline(), this, 0.34));
}
