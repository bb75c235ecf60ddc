/*
 * Arranges a symbol and title over an optional detail, with the caller's control at a fixed width
 * on the trailing side. The text setters can be used after construction, so a row may start
 * without a detail and gain one later.
 */
#include "SettingsControlRow.h"

#include "kit/KitText.h"
#include "SettingsSymbol.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

SettingsControlRow::SettingsControlRow(const QString &symbol, const QString &title, const QString &detail,
                                       QWidget *control, int controlWidth, QWidget *parent)
    : QWidget(parent)
    , m_symbol(new SettingsSymbol(symbol, 13, QSize(18, 18)))
    , m_title(new KitText(title, 13, QFont::Bold, TovikStyle::PaletteColor::text))
    , m_detail(new KitText(detail, 12, QFont::DemiBold, TovikStyle::PaletteColor::secondaryText, 0))
    , m_control(control)
    , m_texts(new QVBoxLayout)
    , m_row(new QHBoxLayout(this))
    , m_gap(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum))
{
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addWidget(m_symbol);
    titleRow->addWidget(m_title, 1);
    m_texts->setSpacing(2);
    m_texts->addLayout(titleRow);
    m_texts->addWidget(m_detail);
    // A hidden label takes no room, so a row without a detail is only as tall as its title or
    // control needs.
    m_detail->setVisible(!detail.isEmpty());
    control->setFixedWidth(controlWidth);
    m_row->setContentsMargins(0, 10, 0, 10);
    m_row->setSpacing(12);
    m_row->addLayout(m_texts, 1);
    m_row->addSpacerItem(m_gap);
    m_row->addWidget(control, 0, Qt::AlignVCenter);
}

void SettingsControlRow::setTitle(const QString &title)
{
    m_title->setText(title);
}

void SettingsControlRow::setDetail(const QString &detail)
{
    m_detail->setText(detail);
    // Visibility follows the text on each change, so a detail can appear in a row built without
    // one and vanish again when emptied.
    m_detail->setVisible(!detail.isEmpty());
}

void SettingsControlRow::setTextSpacing(int spacing)
{
    m_texts->setSpacing(spacing);
}

void SettingsControlRow::setMinimumGap(int gap)
{
    // changeSize() does not tell the layout about the new size; without invalidate() the layout
    // could go on using the sizes it has cached.
    m_gap->changeSize(gap, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_row->invalidate();
}
