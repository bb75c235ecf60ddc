#include "TovikRailPanel.h"

#include "platform/PanelWindowSystem.h"
#include "platform/Screens.h"

#include <QScreen>
#include <QWindow>
#include <QVBoxLayout>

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
    if (content)
        layout->addWidget(content);
    // The content never sizes the window; the shell does.
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    applyGeometry();
    // The native window exists from here on, so its hints are in place
    // before the window manager first sees it.
    m_windowSystem.configureRailPanel(winId());
    windowHandle()->installEventFilter(this);
}

bool TovikRailPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A reparenting window manager shapes its frame after the client's input
    // shape only when told of a change after it took the window in hand;
    // the first exposure comes after that.
    if (watched == windowHandle() && event->type() == QEvent::Expose && m_ignoresMouseEvents)
        m_windowSystem.setPointerPassThrough(winId(), true);
    return QWidget::eventFilter(watched, event);
}

void TovikRailPanel::setFrame(const QRectF &frame)
{
    m_frame = frame;
    applyGeometry();
}

void TovikRailPanel::applyGeometry()
{
    // Each edge goes to the nearest pixel, so the size stays whole.
    const QRectF exact = m_screens.coordinates().toQt(m_frame);
    const QPoint topLeft(qRound(exact.left()), qRound(exact.top()));
    const QPoint end(qRound(exact.left() + exact.width()), qRound(exact.top() + exact.height()));
    setGeometry(QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())));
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
        show();
        // Some window managers drop states set before mapping; ask again.
        m_windowSystem.configureRailPanel(winId());
        m_windowSystem.setPointerPassThrough(winId(), m_ignoresMouseEvents);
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
