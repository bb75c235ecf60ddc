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
    // The primary display comes first, the others in Qt's order.
    if (QScreen *primary = QGuiApplication::primaryScreen()) {
        list.removeOne(primary);
        list.prepend(primary);
    }
    return list;
}

bool isScaled()
{
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->devicePixelRatio() != 1.0)
            return true;
    return false;
}

} // namespace

QList<ScreenInfo> QtScreens::screens() const
{
    const DesktopCoordinates desktop = coordinates();
    QList<ScreenInfo> result;
    for (QScreen *screen : orderedScreens()) {
        result.append(ScreenInfo{screen->name(), desktop.fromQt(QRectF(screen->geometry())),
                                 desktop.fromQt(QRectF(screen->availableGeometry()))});
    }
    return result;
}

QPointF QtScreens::pointerLocation() const
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    QPoint position;
    // The X screen's pixels are Qt's points only while no display is
    // scaled; otherwise Qt does the conversion.
    const std::optional<QPoint> queried = m_pointerQuery && !isScaled() ? m_pointerQuery() : std::nullopt;
    position = queried ? *queried : QCursor::pos();
    // Pixel row k covers [k, k + 1) downwards; its centre keeps a pointer on
    // the last row inside the screen once the axis is flipped.
    return coordinates().fromQt(QPointF(position) + QPointF(0.5, 0.5));
}

DesktopCoordinates QtScreens::coordinates() const
{
    const QList<QScreen *> list = orderedScreens();
    return DesktopCoordinates(list.isEmpty() ? QRectF() : QRectF(list.first()->geometry()));
}
