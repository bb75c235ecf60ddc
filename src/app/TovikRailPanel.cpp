#include "TovikRailPanel.h"

#include "PaintedRegion.h"
#include "platform/PanelWindowSystem.h"
#include "platform/Screens.h"
#include "rail/WindowCut.h"

#include <QCoreApplication>
#include <QBackingStore>
#include <QImage>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

TovikRailPanel::TovikRailPanel(Screens &screens, PanelWindowSystem &windowSystem, QWidget *content,
                               const QRectF &frame)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint)
    , m_screens(screens)
    , m_windowSystem(windowSystem)
    , m_frame(frame)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Amvo"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (content) {
        layout->addWidget(content);
        watchGeometry(content);
    }
    // The content never sizes the window; the shell does.
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    applyGeometry();
    // The native window exists from here on, so its hints are in place
    // before the window manager first sees it.
    m_windowSystem.configureRailPanel(winId());
    windowHandle()->installEventFilter(this);
    connect(&m_windowSystem, &PanelWindowSystem::translucencyChanged, this,
            &TovikRailPanel::requestVisibleRegionUpdate);
}

bool TovikRailPanel::event(QEvent *event)
{
    // Repaints alone leave the cut as it is: what moves without moving a
    // widget says so.
    if (event->type() == WindowCut::changedEventType()) {
        requestVisibleRegionUpdate();
        return true;
    }
    return QWidget::event(event);
}

void TovikRailPanel::watchGeometry(QWidget *widget)
{
    widget->installEventFilter(this);
    for (QObject *child : widget->children()) {
        if (auto *childWidget = qobject_cast<QWidget *>(child); childWidget && !childWidget->isWindow())
            watchGeometry(childWidget);
    }
}

bool TovikRailPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The drawn shapes go where the content's widgets go. A hidden widget
    // draws nothing wherever it stands: it counts again when it shows.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->isVisible())
            requestVisibleRegionUpdate();
        break;
    case QEvent::Show:
    case QEvent::Hide:
        if (watched != windowHandle())
            requestVisibleRegionUpdate();
        break;
    case QEvent::ChildAdded:
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child());
            child && !child->isWindow() && watched != windowHandle())
            watchGeometry(child);
        break;
    default:
        break;
    }
    // A reparenting window manager shapes its frame after the client's
    // shapes only when told of a change after it took the window in hand;
    // the first exposure comes after that.
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        if (!m_statesAskedOnScreen) {
            m_statesAskedOnScreen = true;
            m_windowSystem.configureRailPanel(winId());
        }
        if (m_ignoresMouseEvents)
            m_windowSystem.setPointerPassThrough(winId(), true);
        if (m_visibleRegion)
            m_windowSystem.setVisibleRegion(winId(), m_visibleRegion);
    }
    return QWidget::eventFilter(watched, event);
}

void TovikRailPanel::setFrame(const QRectF &frame)
{
    m_frame = frame;
    m_putBackFrom.reset();
    applyGeometry();
}

QRect TovikRailPanel::pixelFrame() const
{
    // Each edge goes to the nearest pixel, so the size stays whole.
    const QRectF exact = m_screens.coordinates().toQt(m_frame);
    const QPoint topLeft(qRound(exact.left()), qRound(exact.top()));
    const QPoint end(qRound(exact.left() + exact.width()), qRound(exact.top() + exact.height()));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

void TovikRailPanel::applyGeometry()
{
    const QRect target = pixelFrame();
    if (geometry() != target) {
        setGeometry(target);
        return;
    }
    // The widget can believe itself in place while the window is not: the
    // toolkit reports a move by someone else to the window alone when it
    // thinks nothing changed. Then the window itself is asked.
    if (QWindow *window = windowHandle(); window && window->geometry() != target)
        window->setGeometry(target);
}

void TovikRailPanel::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    requestGeometryCheck();
}

void TovikRailPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    requestGeometryCheck();
    requestVisibleRegionUpdate();
}

void TovikRailPanel::requestGeometryCheck()
{
    if (m_geometryCheckPending)
        return;
    m_geometryCheckPending = true;
    // After the burst of moves a drag or a window manager makes.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_geometryCheckPending = false;
            keepToFrame();
        },
        Qt::QueuedConnection);
}

void TovikRailPanel::keepToFrame()
{
    // The window manager refuses the user's moves and resizes where it
    // reads the panel's hints; whatever moved it anyway, it goes back.
    const QRect current = windowHandle() ? windowHandle()->geometry() : geometry();
    if (!isVisible() || current == pixelFrame())
        return;
    if (m_putBackFrom == current)
        return;
    m_putBackFrom = current;
    applyGeometry();
}

void TovikRailPanel::requestVisibleRegionUpdate()
{
    if (m_regionUpdatePending)
        return;
    m_regionUpdatePending = true;
    // Once the content has painted and laid itself out for this turn.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_regionUpdatePending = false;
            updateVisibleRegion();
        },
        Qt::QueuedConnection);
}

void TovikRailPanel::updateVisibleRegion()
{
    if (m_windowSystem.blendsTranslucency()) {
        // Real translucency: the whole window shows.
        if (m_visibleRegion) {
            m_visibleRegion.reset();
            m_windowSystem.setVisibleRegion(winId(), std::nullopt);
        }
        return;
    }
    // Drawn anew rather than read from what shows: that holds the moving
    // decorations at one moment of their motion.
    const QList<QRect> painted = PaintedRegion::rectangles(PaintedRegion::render(*this));
    if (m_visibleRegion == painted)
        return;
    const std::optional<QList<QRect>> before = std::exchange(m_visibleRegion, painted);
    // The window's pixels go first: cut to where the content draws now
    // while it still showed where the content drew before, the window
    // would show its content cut off and black where it has not been
    // drawn yet, until the repaint came. What the cut then takes in was
    // outside the window when it was drawn, so it is sent again at once
    // rather than when the server asks for it.
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    m_windowSystem.setVisibleRegion(winId(), m_visibleRegion);
    if (before && windowHandle() && windowHandle()->isExposed()) {
        QRegion takenIn;
        for (const QRect &rect : painted)
            takenIn += rect;
        for (const QRect &rect : *before)
            takenIn -= rect;
        const qreal ratio = devicePixelRatioF();
        QRegion logical;
        for (const QRect &rect : takenIn)
            logical += QRectF(QPointF(rect.topLeft()) / ratio, QSizeF(rect.size()) / ratio).toAlignedRect();
        if (!logical.isEmpty())
            backingStore()->flush(logical, windowHandle());
    }
}

void TovikRailPanel::setSizeLimits(const QSizeF &minimum, const QSizeF &maximum)
{
    setMinimumSize(minimum.toSize());
    setMaximumSize(maximum.toSize());
}

void TovikRailPanel::setIgnoresMouseEvents(bool ignores)
{
    if (ignores == m_ignoresMouseEvents)
        return;
    m_ignoresMouseEvents = ignores;
    m_windowSystem.setPointerPassThrough(winId(), ignores);
}

void TovikRailPanel::orderFront()
{
    if (!isVisible()) {
        // Cut down before the first map, so no black shows even briefly.
        updateVisibleRegion();
        show();
        // Some window managers drop states set before mapping: they are
        // asked again once the window is on screen. Asked now, they would
        // reach the window manager while it takes the window in hand and
        // hold up its first map.
        m_statesAskedOnScreen = false;
    }
    raise();
}

QString TovikRailPanel::screenName() const
{
    const QScreen *current = screen();
    return current ? current->name() : QString();
}

void TovikRailPanel::closePanel()
{
    onPointerCrossed = nullptr;
    hide();
    deleteLater();
}

void TovikRailPanel::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (onPointerCrossed)
        onPointerCrossed();
}

void TovikRailPanel::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (onPointerCrossed)
        onPointerCrossed();
}
