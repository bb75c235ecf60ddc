#include "cards/prayers/PrayerLocationField.h"

#include "cards/CardMenuButton.h"
#include "kit/KitMetrics.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>

#include <cmath>

PrayerLocationField::PrayerLocationField(const QString &title, Options options, OnSelect onSelect, QWidget *parent)
    : KitBox(9, parent)
    , m_options(std::move(options))
    , m_onSelect(std::move(onSelect))
{
    setFill(KitPalette::role(&TovikStyle::innerShade));
    setStroke(KitPalette::role(&TovikStyle::hairline, 0.45), 0.8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 5, 8);
    row->setSpacing(4);
    m_edit = new QLineEdit(this);
    m_edit->setPlaceholderText(title);
    m_edit->setFrame(false);
    m_edit->setFont(RailPainting::font(13, QFont::DemiBold));
    m_edit->setAttribute(Qt::WA_TranslucentBackground);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    // A plain field: its text reaches the field's own edges, without the
    // two pixels a line edit keeps either side.
    m_edit->setTextMargins(-2, 0, -2, 0);
    // Its width is what the row gives it, not the widest glyph of the face
    // (the Arabic face has very wide ones).
    m_edit->setMinimumWidth(1);
    // As tall as the line of the lowest face, the two pixels a line edit
    // keeps above and below it included: the field stands as high in Arabic.
    m_edit->setFixedHeight(int(std::ceil(KitMetrics::lineHeight(m_edit->font()))) + 2);
    row->addWidget(m_edit, 1);
    m_menu = new CardMenuButton(this);
    m_menu->setMenuBuilder([this](QMenu &menu) {
        for (const QString &option : m_options())
            menu.addAction(option, this, [this, option] { pick(option); });
    });
    row->addWidget(m_menu);
    applyTextColor();
    refresh();
}

QString PrayerLocationField::text() const
{
    return m_edit->text();
}

void PrayerLocationField::setText(const QString &text)
{
    if (text == m_edit->text())
        return;
    m_edit->setText(text);
    // Show the start of a text longer than the field.
    m_edit->setCursorPosition(0);
}

void PrayerLocationField::pick(const QString &option)
{
    const QString before = m_edit->text();
    setText(option);
    if (m_onSelect)
        m_onSelect(option, before);
}

void PrayerLocationField::refresh()
{
    m_menu->setEnabled(!m_options().isEmpty());
}

void PrayerLocationField::changeEvent(QEvent *event)
{
    KitBox::changeEvent(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::PaletteChange)
        applyTextColor();
}

void PrayerLocationField::applyTextColor()
{
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Text, TovikStyle::text().resolved(scheme));
    palette.setColor(QPalette::PlaceholderText, TovikStyle::mutedText().resolved(scheme));
    palette.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(palette);
}
