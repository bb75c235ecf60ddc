/*
 * Builds checks for a ViewWalk: each is a function that measures one widget and appends a sentence
 * to the faults when a limit is crossed. The shadow check works on the widget alone, painting its
 * reported shadows again on a larger canvas. The contrast checks read the walk's picture of the
 * whole view, and those on text first render the widget into a recorder to learn where its ink
 * lies. Recorded positions are the widget's own, so they are moved by its frame before pixels are
 * read. The ground colour is a median of nearby pixels, which a few odd ones do not shift.
 */
#include "PaintChecks.h"

#include "TextRecorder.h"

#include "kit/KitCheckBox.h"
#include "kit/KitPalette.h"
#include "kit/KitSlider.h"
#include "kit/KitSwitch.h"
#include "kit/KitText.h"
#include "kit/RailPainting.h"
#include "theme/LiquidGlassSurface.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace PaintChecks {

namespace {

// The arguments of one shadow call, kept so it can be painted again where the widget's edge does
// not cut it. The shape is taken to be in the widget's coordinates.
struct WatchedShadow
{
    QPainterPath shape;
    QPointF offset;
    double radius;
    QColor color;
};

QList<WatchedShadow> shadowsOf(QWidget *widget)
{
    QList<WatchedShadow> shadows;
    const auto watch = [&shadows](const QPainterPath &shape, QPointF offset, double radius, const QColor &color) {
        shadows.append({shape, offset, radius, color});
    };
    // The painted shadows and the glass's.
    RailPainting::watchShadows(watch);
    LiquidGlassSurface::watchShadows(watch);
    QImage scratch(widget->size(), QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    // The pixels are thrown away; the render is there to make the watchers hear of the shadows.
    // Empty flags leave the children out, so a child's shadow is not blamed on its parent.
    widget->render(&scratch, QPoint(), QRegion(), QWidget::RenderFlags());
    // Both watchers hold a reference to the local list, so they must be taken off before it goes
    // out of scope.
    RailPainting::watchShadows({});
    LiquidGlassSurface::watchShadows({});
    return shadows;
}

// An image around the shape with room for its shadow and its offset.
QRect canvasFor(const QPainterPath &shape, const QPointF &offset, double radius, const QRect &widget)
{
    // A radius of 10 with an offset of 0,4 gives 34 + 4 = 38 pixels on each side. Uniting with the
    // widget keeps the ring that alphaAtEdge reads inside the image even when the shape is smaller
    // than the widget.
    const int room = int(std::ceil(radius * 3 + std::abs(offset.x()) + std::abs(offset.y()))) + 4;
    return shape.boundingRect().toAlignedRect().united(widget).adjusted(-room, -room, room, room);
}

// The colour is passed apart from the shadow because the caller paints it twice: in black to find
// its centre, in its own colour to judge the cut.
QImage paintedShadow(const WatchedShadow &shadow, const QRect &canvas, const QColor &color)
{
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Puts the canvas's top left at pixel 0,0. Whoever reads a position from the image adds that
    // corner back.
    painter.translate(-canvas.topLeft());
    RailPainting::drawShadow(painter, shadow.shape, color, shadow.radius, shadow.offset);
    return image;
}

QImage paintedShape(const QPainterPath &shape, const QRect &canvas)
{
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-canvas.topLeft());
    painter.fillPath(shape, Qt::black);
    return image;
}

// The strongest alpha the shadow has just outside the widget: where the
// widget's edge cuts it.
int alphaAtEdge(const QImage &image, const QRect &canvas, const QRect &widget)
{
    // The edges of a QRect are inclusive, so growing it by one gives the first pixels beyond the
    // widget: for one of 100 by 40 at 0,0, columns -1 and 100 and rows -1 and 40, before the shift
    // into the image.
    const QRect outside = widget.adjusted(-1, -1, 1, 1).translated(-canvas.topLeft());
    int most = 0;
    auto take = [&](int x, int y) {
        if (image.rect().contains(x, y))
            most = std::max(most, qAlpha(image.pixel(x, y)));
    };
    for (int x = outside.left(); x <= outside.right(); ++x) {
        take(x, outside.top());
        take(x, outside.bottom());
    }
    for (int y = outside.top(); y <= outside.bottom(); ++y) {
        take(outside.left(), y);
        take(outside.right(), y);
    }
    return most;
}

QString pointText(QPointF point)
{
    return QStringLiteral("%1,%2").arg(point.x(), 0, 'f', 1).arg(point.y(), 0, 'f', 1);
}

// The list must not be empty, as the middle value is read without a check. Each channel has its
// own median, so the result may be a colour that no pixel has. With an even count the upper middle
// is taken: 10, 20, 30, 40 gives 30.
QColor medianOf(QList<QRgb> pixels)
{
    auto channel = [&](int (*of)(QRgb)) {
        QList<int> values;
        values.reserve(pixels.size());
        for (QRgb pixel : pixels)
            values.append(of(pixel));
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values.at(values.size() / 2);
    };
    return QColor(channel(qRed), channel(qGreen), channel(qBlue));
}

// The outermost of the widget and its ancestors below the root that lies
// over something painted before it and not its own: the layer it is drawn
// on, or none.
QWidget *layerOf(ViewWalk &walk, QWidget *widget)
{
    // The order of this list stands for the order of painting: a widget at a lower index counts as
    // lying beneath. One that is not listed has index -1 and is compared with nothing.
    const QList<QWidget *> &shown = walk.visibleWidgets();
    QWidget *layer = nullptr;
    for (QWidget *each = widget; each && each != &walk.root(); each = each->parentWidget()) {
        const qsizetype index = shown.indexOf(each);
        for (qsizetype below = 0; below < index; ++below) {
            QWidget *under = shown.at(below);
            // An ancestor is the ground a widget belongs on, not something it covers.
            if (under->isAncestorOf(each))
                continue;
            const QRect overlap = walk.shownFrame(each) & walk.shownFrame(under);
            // An overlap one pixel wide or high is let pass, so neighbours that share an edge make
            // no layer.
            if (overlap.width() > 1 && overlap.height() > 1) {
                // The break ends only the inner loop. The climb goes on, and a later hit on an
                // ancestor replaces this one, which leaves the outermost.
                layer = each;
                break;
            }
        }
    }
    return layer;
}

} // namespace

// Weighs each pixel's middle by its alpha: a single opaque pixel at column 3, row 2 gives 3.5,2.5.
// An image with no ink gives 0,0 instead of a division by zero.
QPointF alphaCentre(const QImage &image)
{
    double sum = 0, x = 0, y = 0;
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            const int alpha = qAlpha(image.pixel(column, row));
            sum += alpha;
            x += alpha * (column + 0.5);
            y += alpha * (row + 0.5);
        }
    }
    return sum > 0 ? QPointF(x / sum, y / sum) : QPointF();
}

ViewWalk::Check shadowsOnTheirShapes()
{
    return [](ViewWalk &, QWidget *widget, QStringList &faults) {
        const QRect bounds = widget->rect();
        for (const WatchedShadow &shadow : shadowsOf(widget)) {
            const QRect canvas = canvasFor(shadow.shape, shadow.offset, shadow.radius, bounds);
            // Opaque, so the centre is the shadow's whatever its colour.
            const QPointF centre = alphaCentre(paintedShadow(shadow, canvas, Qt::black)) + canvas.topLeft();
            // Blur spreads evenly, so a shadow in place has its shape's centre moved by the
            // offset. More than one pixel of distance is a fault: 0.6,0.6 off is about 0.85 and
            // passes, 0.8,0.8 is about 1.13 and does not.
            const QPointF expected = alphaCentre(paintedShape(shadow.shape, canvas)) + canvas.topLeft() + shadow.offset;
            const QPointF off = centre - expected;
            if (std::hypot(off.x(), off.y()) > 1.0)
                faults.append(QStringLiteral("%1 draws a shadow centred at %2, %3 off its shape")
                                  .arg(ViewWalk::describe(widget), pointText(centre), pointText(off)));
            // This canvas reaches past the widget, so the alpha found just outside is what the
            // widget's edge cuts away. The real colour matters here, as a faint shadow can be cut
            // without a visible line.
            const int edge = alphaAtEdge(paintedShadow(shadow, canvas, shadow.color), canvas, bounds);
            if (edge > 6)
                faults.append(QStringLiteral("%1 cuts its shadow at its edge (alpha %2 of 255 there)")
                                  .arg(ViewWalk::describe(widget))
                                  .arg(edge));
        }
    };
}

ViewWalk::Check paintedTextContrast(double least)
{
    return [least](ViewWalk &walk, QWidget *widget, QStringList &faults) {
        if (qobject_cast<KitText *>(widget) || qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget))
            return;
        // Records the widget's own texts and not its children's, with the place of their ink.
        TextRecorder recorder(widget->size());
        widget->render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
        const QPoint origin = walk.frame(widget).topLeft();
        const QRect shown = walk.shownFrame(widget);
        for (const DrawnText &text : recorder.texts()) {
            // A lone mark (a full stop, a sign) has too little ink to measure.
            if (std::none_of(text.text.begin(), text.text.end(), [](QChar c) { return c.isLetterOrNumber(); }))
                continue;
            // Clipped to the part in view, so a text scrolled out of sight ends up too small and
            // is skipped below.
            const QRect area = QRectF(QPointF(text.left, text.inkTop), QPointF(text.right, text.inkBottom))
                                   .toAlignedRect()
                                   .translated(origin) &
                               shown;
            if (area.width() < 3 || area.height() < 3)
                continue;
            // The ground is what lies just around the text's ink; the ink
            // is what stands out from that the most within it.
            const QRect around = area.adjusted(-2, -2, 2, 2) & shown;
            QList<QRgb> border;
            for (int y = around.top(); y <= around.bottom(); ++y) {
                for (int x = around.left(); x <= around.right(); ++x) {
                    // Leaves a ring of two pixels outside the ink's box and one within it.
                    // Unclipped, a box of 40 by 10 gives 44 x 14 - 38 x 8 = 312 pixels.
                    if (!area.adjusted(1, 1, -1, -1).contains(x, y))
                        border.append(walk.image().pixel(x, y));
                }
            }
            if (border.isEmpty())
                continue;
            const QColor ground = medianOf(border);
            // The strongest pixel stands for the ink, because the soft edges of thin strokes are
            // blends with the ground and would make the text seem fainter than it is.
            double best = 1;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x)
                    best = std::max(best, KitPalette::contrast(QColor::fromRgb(walk.image().pixel(x, y)), ground));
            }
            if (best < least)
                faults.append(QStringLiteral("%1 draws \"%2\" at %3:1 on %4")
                                  .arg(ViewWalk::describe(widget), text.text.left(40))
                                  .arg(best, 0, 'f', 2)
                                  .arg(ground.name()));
        }
    };
}

ViewWalk::Check layersHideWhatLiesBeneath(double most)
{
    return [most](ViewWalk &walk, QWidget *widget, QStringList &faults) {
        TextRecorder recorder(widget->size());
        widget->render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
        const QList<DrawnText> texts = recorder.texts();
        if (texts.isEmpty())
            return;
        QWidget *layer = layerOf(walk, widget);
        if (!layer)
            return;
        // The layer alone over the plain backdrop: its own ground, its own
        // texts, and nothing of what lies beneath it.
        QImage alone(walk.image().size(), QImage::Format_ARGB32_Premultiplied);
        // The view's top left pixel gives the backdrop's colour.
        alone.fill(walk.image().pixel(0, 0));
        // Drawn with its children at its place in the view, so that the same x and y mean the same
        // spot in both images.
        layer->render(&alone, walk.frame(layer).topLeft(), QRegion(), QWidget::DrawChildren);
        const QPoint origin = walk.frame(widget).topLeft();
        const QRect shown = walk.shownFrame(widget) & walk.shownFrame(layer);
        for (const DrawnText &text : texts) {
            if (std::none_of(text.text.begin(), text.text.end(), [](QChar c) { return c.isLetterOrNumber(); }))
                continue;
            // The text and the ground just around it, half a line each way.
            const int reach = int(std::ceil((text.inkBottom - text.inkTop) / 2)) + 2;
            // Ink 12 pixels high reaches 6 + 2 = 8 pixels further on each side. The wide margin
            // also helps the ground outnumber the ink in the median taken below.
            const QRect area = QRectF(QPointF(text.left, text.inkTop), QPointF(text.right, text.inkBottom))
                                   .toAlignedRect()
                                   .translated(origin)
                                   .adjusted(-reach, -reach, reach, reach) &
                               shown;
            if (area.width() < 3 || area.height() < 3)
                continue;
            QList<QRgb> own;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x)
                    own.append(alone.pixel(x, y));
            }
            const QColor ownGround = medianOf(own);
            // Where the layer shows its plain ground, the view as painted
            // should too: whatever varies there comes from beneath.
            QList<QRgb> painted;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    // Judged by the layer drawn alone, so the layer's own ink is left out and
                    // cannot pass for something showing through.
                    if (KitPalette::contrast(QColor::fromRgb(alone.pixel(x, y)), ownGround) < 1.04)
                        painted.append(walk.image().pixel(x, y));
                }
            }
            if (painted.size() < 16)
                continue;
            const QColor ground = medianOf(painted);
            // A few stray pixels at the rim of the layer's own ink are no
            // second text; the strokes of one are many.
            QList<double> ratios;
            ratios.reserve(painted.size());
            for (QRgb pixel : std::as_const(painted))
                ratios.append(KitPalette::contrast(QColor::fromRgb(pixel), ground));
            std::sort(ratios.begin(), ratios.end(), std::greater<>());
            // With the strongest first, index 24 is the 25th strongest pixel, so up to 24 strays
            // are passed over. A list of 16 to 24 pixels gives its last and weakest instead.
            const double through = ratios.at(std::min<qsizetype>(24, ratios.size() - 1));
            if (through > most)
                faults.append(QStringLiteral("%1 draws \"%2\" over what shows through its layer %3 at %4:1")
                                  .arg(ViewWalk::describe(widget), text.text.left(40), ViewWalk::describe(layer))
                                  .arg(through, 0, 'f', 2));
        }
    };
}

ViewWalk::Check controlShapeContrast(double least)
{
    return [least](ViewWalk &walk, QWidget *widget, QStringList &faults) {
        if (!qobject_cast<KitSwitch *>(widget) && !qobject_cast<KitCheckBox *>(widget) &&
            !qobject_cast<KitSlider *>(widget))
            return;
        // A control that cannot be used is drawn faint on purpose.
        if (!widget->isEnabled())
            return;
        const QRect inside = walk.shownFrame(widget);
        // Clipped to the root, so a control at the view's edge is judged by the sides that remain.
        // One that fills the root has no ring and is skipped.
        const QRect around = inside.adjusted(-2, -2, 2, 2) & walk.root().rect();
        QList<QRgb> border;
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x) {
                if (!inside.contains(x, y))
                    border.append(walk.image().pixel(x, y));
            }
        }
        if (border.isEmpty() || inside.isEmpty())
            return;
        const QColor ground = medianOf(border);
        // The edge as the eye meets it: walking in from either end along
        // the middle row, the strongest of the first pixels that differ
        // from the ground. The strongest pixel anywhere would let a knob's
        // or a label's ink stand for a rim that does not show.
        const auto edge = [&](int from, int step) {
            const int y = inside.center().y();
            for (int x = from; inside.contains(x, y); x += step) {
                const QColor pixel = QColor::fromRgb(walk.image().pixel(x, y));
                // So near the ground that it still counts as ground, such as an empty margin
                // beside the control's shape.
                if (KitPalette::contrast(pixel, ground) < 1.1)
                    continue;
                double strongest = 1;
                // Looks at up to three pixels from the first that differs, since a smoothed rim
                // begins with a faint one. It moves the outer loop's x, which does no harm as the
                // function returns right after.
                for (int depth = 0; depth < 3 && inside.contains(x, y); ++depth, x += step)
                    strongest = std::max(strongest, KitPalette::contrast(QColor::fromRgb(walk.image().pixel(x, y)), ground));
                return strongest;
            }
            // Nothing along the row stood out, so the edge is reported as the ground itself.
            return 1.0;
        };
        // Both ends have to show: 4.2 on the left and 1.6 on the right count as 1.6, which is a
        // fault when the least is 3.
        const double weakest = std::min(edge(inside.left(), 1), edge(inside.right(), -1));
        if (weakest < least)
            faults.append(QStringLiteral("%1 shows its edge at %2:1 on %3")
                              .arg(ViewWalk::describe(widget))
                              .arg(weakest, 0, 'f', 2)
                              .arg(ground.name()));
    };
}

} // namespace PaintChecks
