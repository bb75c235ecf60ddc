#include "ClipboardEdgePulse.h"

#include "EdgeAlertGlass.h"
#include "EdgeAlertTile.h"
#include "EdgeNotificationRings.h"
#include "theme/RailModulePresentation.h"
#include "RailMotion.h"
#include "state/AppState.h"

ClipboardEdgePulse::ClipboardEdgePulse(AppState &state, QWidget *parent)
    : QAbstractButton(parent)
    , m_state(state)
    , m_rings(new EdgeNotificationRings(*state.ports().clock, RailMotion::reduceMotion(state), this))
    , m_tile(new EdgeAlertTile({RailModule::fileTray, QStringLiteral("tray.and.arrow.down"), QSizeF(66, 60),
                                EdgeAlertGlass::clipboardPulseShadow, 0.28, 0.8, QFont::DemiBold},
                               this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    m_rings->setTint(RailModulePresentation::tint(RailModule::fileTray));
    connect(this, &QAbstractButton::clicked, this, [this] { m_state.openModule(RailModule::fileTray); });
    connect(&m_state, &AppState::changed, this, [this] {
        m_rings->setTint(RailModulePresentation::tint(RailModule::fileTray));
        m_rings->setReducedMotion(RailMotion::reduceMotion(m_state));
        relayout();
    });
    resize(sizeHint());
    relayout();
}

QSize ClipboardEdgePulse::sizeHint() const
{
    return QSize(int(box.width() + edgeInset), int(box.height()));
}

QRectF ClipboardEdgePulse::boxRect() const
{
    // 10 clear of the screen edge on the side the rail stands at.
    double x = (width() - box.width()) / 2;
    if (m_state.railEdge() == RailEdge::left)
        x = edgeInset;
    else if (m_state.railEdge() == RailEdge::right)
        x = width() - edgeInset - box.width();
    return QRectF(QPointF(x, (height() - box.height()) / 2), box);
}

void ClipboardEdgePulse::relayout()
{
    const QRect frame = boxRect().toRect();
    m_rings->setGeometry(frame);
    m_tile->setGeometry(frame);
    m_tile->raise();
}

void ClipboardEdgePulse::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    relayout();
}

void ClipboardEdgePulse::paintEvent(QPaintEvent *)
{
    // The tile and rings draw themselves.
}
