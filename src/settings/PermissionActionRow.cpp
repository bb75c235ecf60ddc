/*
 * Builds a row whose two buttons pass their clicks on to callbacks given at construction. The row
 * neither tracks whether the access was granted nor changes itself after a click; the owner
 * updates the detail through setDetail.
 */
#include "PermissionActionRow.h"
#include "kit/KitPalette.h"

#include "kit/KitText.h"
#include "SettingsStyle.h"
#include "SettingsSymbol.h"
#include "core/L10n.h"
#include "kit/KitButton.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

// Title, detail and request title are source strings that are looked up here, so callers pass them
// untranslated. The trailing 0 and 2 on the labels set their line limits: none for the title, two
// for the detail.
PermissionActionRow::PermissionActionRow(const QString &title, const QString &detail, const QString &symbol,
                                         const QColor &tint, const QString &requestTitle,
                                         std::function<void()> requestAction, std::function<void()> settingsAction,
                                         QWidget *parent)
    : QWidget(parent)
    , m_icon(new SettingsSymbol(symbol, 13, QSize(28, 28)))
    , m_title(new KitText(L10n::text(title, title), 12, QFont::Bold, TovikStyle::PaletteColor::text, 0))
    , m_detail(new KitText(L10n::text(detail, detail), 11, QFont::DemiBold,
                                 TovikStyle::PaletteColor::secondaryText, 2))
    , m_request(new KitButton(KitButton::Kind::secondary, QString(), L10n::text(requestTitle, requestTitle)))
    , m_settings(new KitButton(KitButton::Kind::secondary, QString(), QString()))
{
    m_icon->setTint(tint);
    m_icon->setTile(0.12, 8);
    m_settings->setSymbol(QStringLiteral("gearshape"));
    m_settings->setMinimumWidth(20 + 20);
    // This desktop grants access through the folder behind it, not through
    // a privacy pane.
    m_settings->setToolTip(SettingsStyle::literal("Open the folder that grants this access"));
    // Each callback is moved into its lambda and lives as long as the connection. An empty one is
    // allowed: the button stays clickable and does nothing.
    connect(m_request, &QAbstractButton::clicked, this, [action = std::move(requestAction)] {
        if (action)
            action();
    });
    connect(m_settings, &QAbstractButton::clicked, this, [action = std::move(settingsAction)] {
        if (action)
            action();
    });
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(9, 9, 9, 9);
    row->setSpacing(10);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    // The stretch of 1 gives the texts all spare width, which pushes both buttons to the trailing
    // edge.
    row->addLayout(texts, 1);
    row->addWidget(m_request, 0, Qt::AlignVCenter);
    row->addWidget(m_settings, 0, Qt::AlignVCenter);
}

// Goes through the same lookup as the constructor, so it takes a source string too.
void PermissionActionRow::setDetail(const QString &detail)
{
    m_detail->setText(L10n::text(detail, detail));
}

// Qt paints a widget before its children, so the box ends up behind the icon, texts and buttons.
void PermissionActionRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    SettingsStyle::paintRoundedShape(painter, rect(), 12, KitPalette::resolved(TovikStyle::surface(), this, 0.34),
                                     KitPalette::resolved(TovikStyle::hairline(), this, 0.2));
}
