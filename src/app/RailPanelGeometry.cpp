#include "RailPanelGeometry.h"

#include "core/RailLayout.h"
#include "platform/DesktopCoordinates.h"

#include <algorithm>

double RailPanelGeometry::topExpandedContentWidth(const RailChromeState &chrome)
{
    // The notification cards keep their fixed sizes at every rail size.
    double card = 0;
    if (chrome.prayerAlert || chrome.reminderAlert)
        card = 332;
    else if (chrome.calendarAlert || chrome.pomodoroAlertVisible)
        card = 318;
    else
        return 0;
    const double s = RailLayout::scaleFactor();
    return card + 318 * s + 12 + 2 * 16 * s;
}

QSizeF RailPanelGeometry::windowSize(const RailChromeState &chrome, const QRectF &v)
{
    const double s = RailLayout::scaleFactor();
    const double c = RailLayout::collapsedThickness();
    const double strip = RailLayout::topToolbarContentWidth(chrome.visibleModuleCount, chrome.showsMinimizeAllAppsButton);

    if (chrome.edge == RailEdge::top) {
        if (chrome.isExpanded) {
            // The strip lies between the rail's side insets of 16·s, so the
            // panel holds its row with those insets too: a panel only as wide
            // as the row would push the end buttons past the glass's rounded
            // ends.
            const double width =
                std::min(std::max({350 * s, strip + 2 * 16 * s, topExpandedContentWidth(chrome)}), v.width() - 72);
            return QSizeF(width, std::min(610 * s, v.height() - 36));
        }
        double w = std::max(350 * s, strip);
        // The pulse alone hangs below the handle and needs no extra width.
        if (chrome.hasAlert())
            w = std::max(w, 380 * s);
        return QSizeF(std::min(w, v.width() - 72), chrome.hasEdgeNotification() ? 112 * s : c);
    }

    const double height =
        std::min(std::max(680 * s, RailLayout::expandedDockHeight(chrome.visibleModuleCount,
                                                                   chrome.showsMinimizeAllAppsButton) + 40),
                 v.height() - 72);
    double width = 0;
    if (chrome.isExpanded)
        width = RailLayout::expandedSideWidth() + (chrome.prayerAlert || chrome.reminderAlert ? RailLayout::alertWidening() : 0);
    else if (chrome.hasAlert())
        width = 430 * s;
    else if (chrome.clipboardPulseActive)
        width = 116 * s;
    else
        width = c;
    return QSizeF(width, height);
}

QPointF RailPanelGeometry::windowOrigin(const RailChromeState &chrome, const QRectF &v, const QSizeF &size)
{
    const double w = size.width();
    const double h = size.height();
    if (chrome.edge == RailEdge::top)
        return QPointF(midX(v) - w / 2, maxY(v) - h);

    const double x = chrome.edge == RailEdge::left ? minX(v) : maxX(v) - w;
    const double clipped = std::min(v.height(), h);
    switch (chrome.verticalPosition) {
    case RailVerticalPosition::top: return QPointF(x, maxY(v) - clipped);
    case RailVerticalPosition::center: return QPointF(x, midY(v) - clipped / 2);
    case RailVerticalPosition::bottom: return QPointF(x, minY(v));
    }
    return QPointF(x, minY(v));
}

QRectF RailPanelGeometry::windowFrame(const RailChromeState &chrome, const QRectF &visibleFrame)
{
    const QSizeF size = windowSize(chrome, visibleFrame);
    return QRectF(windowOrigin(chrome, visibleFrame, size), size);
}

QRectF RailPanelGeometry::hotZone(const RailChromeState &chrome, const QRectF &v, const QRectF &f)
{
    // 24 at both rail sizes: the collapsed thickness never passes it.
    const double t = std::max(24.0, RailLayout::collapsedThickness());
    if (chrome.edge == RailEdge::top)
        return QRectF(midX(f) - 66, maxY(v) - t, 132, t + 3);

    double y = 0;
    switch (chrome.verticalPosition) {
    case RailVerticalPosition::top: y = maxY(f) - 132; break;
    case RailVerticalPosition::center: y = midY(f) - 66; break;
    case RailVerticalPosition::bottom: y = minY(f); break;
    }
    const double x = chrome.edge == RailEdge::right ? maxX(v) - t : minX(v) - 3;
    return QRectF(x, y, t + 3, 132);
}

QRectF RailPanelGeometry::nearArea(const RailChromeState &chrome, const QRectF &f)
{
    const double side = chrome.isExpanded ? 22 : 16;
    return f.adjusted(-side, -20, side, 20);
}
