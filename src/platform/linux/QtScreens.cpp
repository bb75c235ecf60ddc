#include "QtScreens.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace {

QList<QScreen *> orderedScreens()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    QList<QScreen *> list = QGuiApplication::screens();
    // The primary display comes first, the others in Qt's order. Qt
    // mostly keeps it first already: the shared list is then not copied.
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary && !list.isEmpty() && list.constFirst() != primary) {
        list.removeOne(primary);
        list.prepend(primary);
    }
    return list;
}

bool isScaled(const QList<QScreen *> &screens)
{
    for (const QScreen *screen : screens)
        if (screen->devicePixelRatio() != 1.0)
            return true;
    return false;
}

// Desktop coordinates hang on the primary display, the first of the list.
DesktopCoordinates coordinatesOf(const QList<QScreen *> &ordered)
{
    return DesktopCoordinates(ordered.isEmpty() ? QRectF() : QRectF(ordered.first()->geometry()));
}

} // namespace

QList<ScreenInfo> QtScreens::screens() const
{
    const QList<QScreen *> ordered = orderedScreens();
    const DesktopCoordinates desktop = coordinatesOf(ordered);
    QList<ScreenInfo> result;
    result.reserve(ordered.size());
    for (QScreen *screen : ordered) {
        result.append(ScreenInfo{screen->name(), desktop.fromQt(QRectF(screen->geometry())),
                                 desktop.fromQt(QRectF(screen->availableGeometry()))});
    }
    return result;
}

QPointF QtScreens::pointerLocation() const
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    // The hover tracking asks at every look while the pointer moves: one
    // walk over the displays serves both questions below.
    const QList<QScreen *> ordered = orderedScreens();
    // The X screen's pixels are Qt's points only while no display is
    // scaled; otherwise Qt does the conversion.
    const std::optional<QPoint> queried = m_pointerQuery && !isScaled(ordered) ? m_pointerQuery() : std::nullopt;
    const QPoint position = queried ? *queried : QCursor::pos();
    // Pixel row k covers [k, k + 1) downwards; its centre keeps a pointer on
    // the last row inside the screen once the axis is flipped.
    return coordinatesOf(ordered).fromQt(QPointF(position) + QPointF(0.5, 0.5));
}

std::optional<QRect> QtScreens::pixelsOf(const QRectF &desktopRect) const
{
    const QList<QScreen *> ordered = orderedScreens();
    if (ordered.isEmpty() || isScaled(ordered))
        return std::nullopt;
    return coordinatesOf(ordered).toQt(desktopRect).toAlignedRect();
}

DesktopCoordinates QtScreens::coordinates() const
{
    return coordinatesOf(orderedScreens());
}
