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
    // Pixel row k covers [k, k + 1) downwards; its centre keeps a pointer on
    // the last row inside the screen once the axis is flipped.
    return coordinates().fromQt(QPointF(QCursor::pos()) + QPointF(0.5, 0.5));
}

DesktopCoordinates QtScreens::coordinates() const
{
    const QList<QScreen *> list = orderedScreens();
    return DesktopCoordinates(list.isEmpty() ? QRectF() : QRectF(list.first()->geometry()));
}
