#pragma once

#include "theme/TovikColorScheme.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <functional>
#include <utility>

class QPainter;
class QWidget;

// What every painted view shares (the rail's first, hence the name): the
// scheme they are drawn in, their shapes, fonts, symbols, shadows and text
// that keeps to a number of lines.
namespace RailPainting {

// The scheme a widget is drawn in: the one its nearest ancestor declares in
// colorSchemeProperty (an int of TovikColorScheme), else the current look's.
// The rail's root and the settings window declare theirs, so the kit needs
// to know neither.
TovikColorScheme colorScheme(const QWidget *widget);
inline constexpr char colorSchemeProperty[] = "amvoColorScheme";

// A rounded rectangle; the corner radius is capped at half the shorter side.
QPainterPath roundedRect(const QRectF &rect, double radius);
QPainterPath capsule(const QRectF &rect);

// The system font at a size in points (one point is one pixel here).
QFont font(double pointSize, QFont::Weight weight);

QColor withOpacity(const QColor &color, double opacity);

// What a painted view's look depends on beyond its own texts: the scheme,
// the theme (through the palette), its tint and the direction. Views that
// keep their drawing (PaintCache) add their texts to it.
QByteArray lookKey(TovikColorScheme scheme, const QColor &tint, Qt::LayoutDirection direction);

// A symbol drawn at a font size, centred in frame, in one colour.
void drawSymbol(QPainter &painter, const QString &name, const QRectF &frame, double pointSize, const QColor &color);
// The same, turned by degrees about its centre.
void drawSymbol(QPainter &painter, const QString &name, const QRectF &frame, double pointSize, const QColor &color,
                double degrees);

// A soft shadow of the shape in a colour, blurred by radius and moved by
// offset.
void drawShadow(QPainter &painter, const QPainterPath &shape, const QColor &color, double radius, QPointF offset);
// Where drawShadow puts that shadow on a device of the pixel ratio.
QRectF shadowArea(const QPainterPath &shape, double radius, QPointF offset, qreal devicePixelRatio);
// Each shadow drawn, by drawShadow or by a glass surface, told to a watcher
// with its shape and offset in the device's coordinates, so the walk over
// the views can measure every shadow on its own. None by default.
using ShadowWatcher = std::function<void(const QPainterPath &deviceShape, QPointF deviceOffset, double radius,
                                         const QColor &color)>;
void watchShadows(ShadowWatcher watcher);

// Text laid out in the width, cut with an ellipsis after maxLines lines
// (0: no limit). textHeight() tells how tall it comes out: each line as
// tall as its own reach, so a line in another script than the font's first
// face is placed by the face that draws it, not the first one.
void drawText(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font, const QColor &color,
              int maxLines, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
double textHeight(double width, const QString &text, const QFont &font, int maxLines);
// How far one line of text reaches above and below its baseline as it is
// drawn: at least the ascent and descent of the lowest of the font's faces,
// and as far as the ink of the glyph runs that draw it, in whichever face
// each run falls to (the hamza over an Arabic alef stands above a Latin
// face's ascent, the dots under a yeh below its descent). A text of
// several lines is measured as one.
std::pair<double, double> lineReach(const QString &line, const QFont &font);
double lineHeight(const QString &line, const QFont &font);
// A text's rest as one line, as the last line allowed shows it: breaks and
// tabs read as spaces, runs of spaces as one, the ends trimmed. Other
// spaces stand as they are: the narrow no-break space before "PM" is
// narrower than a space, and a date measured with it would no longer fit
// where it was measured to.
QString joinedLine(const QString &text);
// The lines the text takes in the width, at most maxLines (0: no limit).
QStringList textLines(double width, const QString &text, const QFont &font, int maxLines);

// The direction a text reads in by itself, from its first letter that has
// one; fallback where it has none (digits, signs).
Qt::LayoutDirection textDirection(const QString &text, Qt::LayoutDirection fallback);
// One line drawn in the painter's font and its own direction, so a cut
// line ends in its ellipsis where it reads to (an Arabic title in an
// English window is cut on its left). The alignment is taken in the
// painter's direction, as QPainter::drawText takes it; vertically the line
// is placed by its reach (lineReach) in rect.
void drawLine(QPainter &painter, const QRectF &rect, const QString &line, Qt::Alignment alignment);
// The same line with its baseline at a height, across the width of row
// (whose height is not used), read in a direction given or, by default, its
// own.
void drawLineOnBaseline(QPainter &painter, const QRectF &row, double baseline, const QString &line,
                        Qt::Alignment alignment, Qt::LayoutDirection direction = Qt::LayoutDirectionAuto);

// One line centred in rect with every digit in a cell as wide as the
// widest digit, so counts and times keep their width as they change
// whatever the font's own figures do.
void drawMonospacedDigits(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
                          const QColor &color);
double monospacedDigitsWidth(const QString &text, const QFont &font);

} // namespace RailPainting
