/*
 * Arranges an icon beside a title and a detail, and lets the detail and the tint be changed later;
 * the title stays as constructed unless changed through its label.
 */
#include "SettingLine.h"

#include "kit/KitText.h"
#include "SettingsSymbol.h"
#include "core/L10n.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SettingLine::SettingLine(const QString &title, const QString &detail, const QString &symbol, const QColor &tint,
                         QWidget *parent)
    : QWidget(parent)
    , m_icon(new SettingsSymbol(symbol, 15, QSize(28, 28)))
    , m_title(new KitText(L10n::text(title, title), 13, QFont::Bold, TovikStyle::PaletteColor::text, 0))
    , m_detail(new KitText(L10n::text(detail, detail), 12, QFont::DemiBold,
                                 TovikStyle::PaletteColor::secondaryText, 2))
{
    m_icon->setTint(tint);
    m_icon->setTile(0.12, 8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 9, 0, 9);
    row->setSpacing(12);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    // The texts take all the width the icon leaves.
    row->addLayout(texts, 1);
}

// Expects a source string, as the constructor does, because it is looked up again here.
void SettingLine::setDetail(const QString &detail)
{
    m_detail->setText(L10n::text(detail, detail));
}

void SettingLine::setTint(const QColor &tint)
{
    m_icon->setTint(tint);
}
