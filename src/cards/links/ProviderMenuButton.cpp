#include "cards/links/ProviderMenuButton.h"

#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QActionGroup>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

ProviderMenuButton::ProviderMenuButton(QWidget *parent) : QAbstractButton(parent), m_menu(new QMenu(this))
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this,
            [this] { m_menu->popup(mapToGlobal(QPoint(0, height()))); });
}

void ProviderMenuButton::setProviders(const QList<std::pair<QString, QString>> &providers, const QString &selectedID)
{
    if (providers == m_providers && selectedID == m_selectedID)
        return;
    m_providers = providers;
    m_selectedID = selectedID;
    m_menu->clear();
    auto *group = new QActionGroup(m_menu);
    QString shown;
    for (const auto &[id, title] : providers) {
        QAction *action = m_menu->addAction(title);
        action->setCheckable(true);
        action->setChecked(id == selectedID);
        action->setData(id);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, id = id] { Q_EMIT providerChosen(id); });
        if (id == selectedID)
            shown = title;
    }
    setText(shown);
    update();
}

void ProviderMenuButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    painter.fillPath(RailPainting::roundedRect(QRectF(rect()), 10),
                     RailPainting::withOpacity(TovikStyle::surface().resolved(scheme), 0.48));
    const QColor color = TovikStyle::text().resolved(scheme);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double chevron = 12;
    RailPainting::drawSymbol(painter, QStringLiteral("chevron.down"),
                             QRectF(rtl ? 10 : width() - 10 - chevron, (height() - chevron) / 2, chevron, chevron), 10,
                             TovikStyle::secondaryText().resolved(scheme));
    const QFont font = RailPainting::font(13, QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(color);
    const QRectF textFrame(rtl ? 10 + chevron + 4 : 10, 0, width() - 24 - chevron, height());
    RailPainting::drawLine(painter, textFrame,
                           QFontMetricsF(font).elidedText(text(), Qt::ElideRight, textFrame.width()),
                           Qt::AlignVCenter | Qt::AlignLeading);
}
