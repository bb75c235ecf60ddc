#include "EdgeHandle.h"

#include "EdgeAlertGlass.h"
#include "FileDrag.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "RailView.h"
#include "WindowCut.h"
#include "state/AppState.h"
#include "core/L10n.h"
#include "core/RailLayout.h"
#include "theme/LiquidGlassSurface.h"
#include "theme/SymbolImage.h"
#include "theme/TovikStyle.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

EdgeHandle::EdgeHandle(AppState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    setAcceptDrops(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setToolTip(L10n::text(QStringLiteral("Hover to show Amvo"), QStringLiteral("Hover to show Amvo")));
    m_handleShown = m_state.showEdgeHandle();
    connect(&m_state, &AppState::changed, this, [this] {
        update();
        // Hidden by the user, the handle draws nothing where it stands.
        if (m_state.showEdgeHandle() != m_handleShown) {
            m_handleShown = m_state.showEdgeHandle();
            WindowCut::changed(this);
        }
    });
}

QSizeF EdgeHandle::handleSize(RailEdge edge)
{
    const double thickness = RailLayout::collapsedThickness();
    if (edge == RailEdge::top)
        return QSizeF(96 * RailLayout::scaleFactor(), thickness);
    return QSizeF(thickness, 96);
}

EdgeHandle::Symbol EdgeHandle::symbol(RailEdge edge, bool fileDropTarget)
{
    if (fileDropTarget)
        return Symbol{QStringLiteral("tray.and.arrow.down"), 11, true, QPointF(0, 0)};
    switch (edge) {
    case RailEdge::left: return Symbol{QStringLiteral("chevron.right"), 8, false, QPointF(2, 0)};
    case RailEdge::right: return Symbol{QStringLiteral("chevron.left"), 8, false, QPointF(-2, 0)};
    case RailEdge::top: return Symbol{QStringLiteral("chevron.down"), 8, false, QPointF(0, 2)};
    }
    return {};
}

QSize EdgeHandle::sizeHint() const
{
    const QSizeF size = handleSize(m_state.railEdge());
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

void EdgeHandle::paintEvent(QPaintEvent *)
{
    // Hidden by the user: nothing drawn, everything else as before.
    if (!m_state.showEdgeHandle())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QRectF bounds = rect();
    const double radius = RailLayout::collapsedThickness() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, radius, radius);

    const QColor trayTint = RailModulePresentation::tint(RailModule::fileTray);
    const TovikGlassProfile profile = m_isFileDropTarget
                                          ? EdgeAlertGlass::profile(trayTint, EdgeAlertGlass::edgeHandleDropShadow)
                                          : TovikGlassProfile::edgeHandle();
    LiquidGlassSurface(capsule, profile, scheme, layoutDirection()).paint(painter);

    const Symbol drawn = symbol(m_state.railEdge(), m_isFileDropTarget);
    const QColor color = drawn.inFileTrayTint ? trayTint : TovikStyle::iconPrimary().resolved(scheme);
    const QSizeF box(drawn.pointSize, drawn.pointSize);
    const QImage image = SymbolImage::image(drawn.name, box, color, devicePixelRatioF());
    const QPointF centre = bounds.center() + drawn.offset;
    painter.drawImage(QRectF(centre - QPointF(box.width() / 2, box.height() / 2), box), image);
}

void EdgeHandle::setFileDropTarget(bool target)
{
    if (target == m_isFileDropTarget)
        return;
    m_isFileDropTarget = target;
    update();
    // The tray opens under the pointer while the user is still dragging.
    if (target)
        m_state.openModule(RailModule::fileTray);
}

void EdgeHandle::dragEnterEvent(QDragEnterEvent *event)
{
    if (!FileDrag::carriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setFileDropTarget(true);
}

void EdgeHandle::dragLeaveEvent(QDragLeaveEvent *event)
{
    setFileDropTarget(false);
    QWidget::dragLeaveEvent(event);
}

void EdgeHandle::dropEvent(QDropEvent *event)
{
    setFileDropTarget(false);
    m_state.openModule(RailModule::fileTray);
    if (m_state.receiveFileTrayDrop(FileDrag::fileUrls(event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}
