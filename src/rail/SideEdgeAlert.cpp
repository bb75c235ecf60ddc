#include "SideEdgeAlert.h"

#include "EdgeAlertGlass.h"
#include "EdgeAlertTile.h"
#include "EdgeNotificationCard.h"
#include "EdgeNotificationRings.h"
#include "theme/RailModulePresentation.h"
#include "RailMotion.h"
#include "state/AppState.h"
#include "core/RailLayout.h"

SideEdgeAlert::SideEdgeAlert(AppState &state, RailModule module, const QString &symbol, EdgeNotificationCard *card,
                             QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_module(module)
    , m_rings(new EdgeNotificationRings(*state.ports().clock, RailMotion::reduceMotion(state), this))
    , m_tile(new EdgeAlertTile({module, symbol, QSizeF(70, 62), EdgeAlertGlass::sideAlertTileShadow, 0.3, 0.9,
                                QFont::Bold},
                               this))
    , m_card(card)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_card->setParent(this);
    m_rings->setTint(RailModulePresentation::tint(module));
    connect(&m_state, &AppState::changed, this, [this] {
        m_rings->setTint(RailModulePresentation::tint(m_module));
        m_rings->setReducedMotion(RailMotion::reduceMotion(m_state));
        relayout();
    });
    resize(frameSize().toSize());
    relayout();
}

SideEdgeAlert::~SideEdgeAlert() = default;

QSizeF SideEdgeAlert::frameSize()
{
    return QSizeF(430 * RailLayout::scaleFactor(), 112);
}

QRectF SideEdgeAlert::iconRect() const
{
    // The icon always keeps to the screen-edge side.
    const bool left = m_state.railEdge() == RailEdge::left;
    const double x = left ? 0 : width() - iconBox.width();
    return QRectF(QPointF(x, (height() - iconBox.height()) / 2), iconBox);
}

QRectF SideEdgeAlert::cardRect() const
{
    const QSizeF card(EdgeNotificationCard::cardSize(m_module));
    const QRectF icon = iconRect();
    const bool left = m_state.railEdge() == RailEdge::left;
    const double x = left ? icon.right() : icon.left() - card.width();
    return QRectF(QPointF(x, (height() - card.height()) / 2), card);
}

void SideEdgeAlert::relayout()
{
    const QRectF icon = iconRect();
    QRectF rings(QPointF(), ringsFrame);
    rings.moveCenter(icon.center());
    m_rings->setGeometry(rings.toRect());
    m_tile->setGeometry(icon.toRect());
    m_card->setGeometry(cardRect().toRect());
    m_tile->raise();
}

void SideEdgeAlert::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}
