#include "KitScrollBar.h"

#include "KitPalette.h"
#include "RailPainting.h"
#include "theme/TovikStyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace {

// The thumb's width at rest and under the pointer, and the least length
// that still takes a finger's worth of drag.
constexpr double restingWidth = 5;
constexpr double hoveredWidth = 8;
constexpr int shortestThumb = 28;
// Room left at the bar's ends, so the thumb's round ends never touch the
// area's corners.
constexpr int endInset = 3;

// The bar's geometry and drawing, over whatever style the application
// runs in: the stock bar draws arrows and a groove in another look.
class KitScrollBarStyle final : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (metric) {
        case PM_ScrollBarExtent: return KitScrollBar::thickness;
        case PM_ScrollBarSliderMin: return shortestThumb;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override
    {
        // A click on the track pages, as everywhere else on the desktop.
        if (hint == SH_ScrollBar_LeftClickAbsolutePosition || hint == SH_ScrollBar_ContextMenu)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const bool vertical = bar->orientation == Qt::Vertical;
        const QRect groove = vertical ? bar->rect.adjusted(0, endInset, 0, -endInset)
                                      : bar->rect.adjusted(endInset, 0, -endInset, 0);
        const int length = std::max(0, vertical ? groove.height() : groove.width());
        const qint64 range = qint64(bar->maximum) - bar->minimum;
        int thumb = length;
        if (range > 0)
            thumb = int(std::lround(double(length) * bar->pageStep / double(range + bar->pageStep)));
        thumb = std::clamp(thumb, std::min(shortestThumb, length), length);
        const int start = QStyle::sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                          length - thumb, bar->upsideDown);
        const auto span = [&](int from, int to) {
            const QRect rect = vertical ? QRect(groove.left(), groove.top() + from, groove.width(), to - from)
                                        : QRect(groove.left() + from, groove.top(), to - from, groove.height());
            return visualRect(bar->direction, bar->rect, rect);
        };
        switch (part) {
        case SC_ScrollBarGroove: return groove;
        case SC_ScrollBarSlider: return span(start, start + thumb);
        case SC_ScrollBarSubPage: return span(0, start);
        case SC_ScrollBarAddPage: return span(start + thumb, length);
        default: return {}; // no arrows, no first and last buttons
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        if (bar->maximum <= bar->minimum)
            return;
        const TovikColorScheme scheme = widget ? KitPalette::scheme(widget) : TovikColorScheme::light;
        const QColor ink = TovikStyle::text().resolved(scheme);
        const bool vertical = bar->orientation == Qt::Vertical;
        const bool hovered = bar->state & State_MouseOver;
        const bool dragged = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
        const double across = hovered || dragged ? hoveredWidth : restingWidth;
        const auto centredAcross = [&](QRectF rect) {
            if (vertical)
                return QRectF(rect.center().x() - across / 2, rect.top(), across, rect.height());
            return QRectF(rect.left(), rect.center().y() - across / 2, rect.width(), across);
        };
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The track only hints where the thumb runs, and only once the
        // pointer is on it.
        if (hovered || dragged)
            painter->fillPath(RailPainting::capsule(centredAcross(subControlRect(CC_ScrollBar, bar, SC_ScrollBarGroove, widget))),
                              RailPainting::withOpacity(ink, 0.06));
        const QRectF thumb = centredAcross(subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget));
        painter->fillPath(RailPainting::capsule(thumb), RailPainting::withOpacity(ink, dragged ? 0.5 : hovered ? 0.4 : 0.26));
        painter->restore();
    }

    void polish(QWidget *widget) override
    {
        QProxyStyle::polish(widget);
        // Hover is what widens the thumb; the area's own ground shows
        // around it.
        widget->setAttribute(Qt::WA_Hover);
        widget->setAutoFillBackground(false);
    }
};

QStyle *barStyle()
{
    // One for every bar, gone with the application.
    static QPointer<QStyle> style;
    if (!style) {
        style = new KitScrollBarStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

KitScrollBar::KitScrollBar(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent)
{
    setStyle(barStyle());
    setAttribute(Qt::WA_TranslucentBackground);
}

void KitScrollBar::install(QAbstractScrollArea *area)
{
    area->setVerticalScrollBar(new KitScrollBar(Qt::Vertical));
    area->setHorizontalScrollBar(new KitScrollBar(Qt::Horizontal));
}
