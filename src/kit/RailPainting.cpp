/*
 * Measures and paints text, symbols and shapes on a painter the caller passes in, keeping no state
 * of its own. Block text flows one way: textLines breaks and cuts it, lineReach finds how far each
 * line stands above and below its baseline, and drawLineOnBaseline places it. textHeight sums the
 * same reaches that drawText stacks, so the two agree as long as both get the same width, font and
 * line limit. Shadows go through to LiquidGlassSurface, and symbols come from SymbolImage as
 * images.
 */
#include "RailPainting.h"

#include "core/GraphemeText.h"
#include "theme/LiquidGlassSurface.h"
#include "theme/SymbolImage.h"
#include "theme/TovikTheme.h"

#include <QDataStream>
#include <QGlyphRun>
#include <QRawFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace RailPainting {

TovikColorScheme colorScheme(const QWidget *widget)
{
    // The walk starts at the widget itself, so its own declaration wins over an ancestor's. A null
    // widget goes straight to the current look.
    for (const QWidget *each = widget; each; each = each->parentWidget()) {
        const QVariant declared = each->property(colorSchemeProperty);
        if (declared.isValid())
            return declared.toInt() == int(TovikColorScheme::dark) ? TovikColorScheme::dark : TovikColorScheme::light;
    }
    return TovikColorSchemes::effective(nullptr);
}

QPainterPath roundedRect(const QRectF &rect, double radius)
{
    // For a 100 by 24 rectangle a radius of 20 comes down to 12, so opposite corners meet without
    // crossing.
    const double r = std::min(radius, std::min(rect.width(), rect.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(rect, r, r);
    return path;
}

QPainterPath capsule(const QRectF &rect)
{
    return roundedRect(rect, std::min(rect.width(), rect.height()) / 2);
}

QFont font(double pointSize, QFont::Weight weight)
{
    QFont result;
    // QFont needs a pixel size above zero: 12.5 rounds to 13, while 0.3 would round to 0 and is
    // held at 1.
    result.setPixelSize(std::max(1, int(std::lround(pointSize))));
    result.setWeight(weight);
    return result;
}

QColor withOpacity(const QColor &color, double opacity)
{
    QColor result = color;
    result.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return result;
}

QByteArray lookKey(TovikColorScheme scheme, const QColor &tint, Qt::LayoutDirection direction)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << int(scheme) << int(TovikThemes::current()) << quint64(tint.rgba64()) << int(direction);
    return key;
}

void drawSymbol(QPainter &painter, const QString &name, const QRectF &frame, double pointSize, const QColor &color)
{
    drawSymbol(painter, name, frame, pointSize, color, 0);
}

void drawSymbol(QPainter &painter, const QString &name, const QRectF &frame, double pointSize, const QColor &color,
                double degrees)
{
    // A symbol at a font size fills about that many points square.
    const double side = pointSize * 1.15;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage image = SymbolImage::image(name, QSizeF(side, side), color, ratio);
    if (image.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // With the origin at the frame's centre the turn is about the symbol's middle. The frame's
    // size plays no part: a point size of 20 draws 23 by 23 even in a smaller frame.
    painter.translate(frame.center());
    if (degrees != 0)
        painter.rotate(degrees);
    painter.drawImage(QRectF(-side / 2, -side / 2, side, side), image);
    painter.restore();
}

void watchShadows(ShadowWatcher watcher)
{
    LiquidGlassSurface::watchShadows(std::move(watcher));
}

void drawShadow(QPainter &painter, const QPainterPath &shape, const QColor &color, double radius, QPointF offset)
{
    LiquidGlassSurface::drawShadow(painter, shape, color, radius, offset);
}

QRectF shadowArea(const QPainterPath &shape, double radius, QPointF offset, qreal devicePixelRatio)
{
    if (radius <= 0)
        return {};
    return LiquidGlassSurface::shadowImageArea(shape, radius, devicePixelRatio).translated(offset);
}

QString joinedLine(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool space = false;
    for (const QChar c : text) {
        const bool breaking = c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
                              c == QLatin1Char('\t') || c == QLatin1Char('\v') || c == QLatin1Char('\f') ||
                              c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        if (breaking) {
            // A break is held back until a character follows it, so leading breaks are dropped,
            // trailing ones are not written and a run becomes one space: "  a   b " gives "a b".
            space = !result.isEmpty();
            continue;
        }
        if (space)
            result.append(QLatin1Char(' '));
        space = false;
        result.append(c);
    }
    return result;
}

QStringList textLines(double width, const QString &text, const QFont &font, int maxLines)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    const QFontMetricsF metrics(font);
    // Text from outside may be megabytes long: only what can fit in the
    // lines allowed is laid out. No character is narrower than a quarter
    // of the average, so a line never holds more than this many.
    QString fitting = text;
    if (maxLines > 0) {
        const double narrowest = std::max(1.0, metrics.averageCharWidth() / 4);
        // At a width of 200 and an average character of 8, narrowest is 2 and perLine 108, the 8
        // being spare; two lines then allow 216 characters before the text is shortened.
        const qsizetype perLine = qsizetype(std::ceil(std::max(width, 0.0) / narrowest)) + 8;
        const qsizetype most = perLine * maxLines;
        // left() bounds what firstCharacters has to look through. The ellipsis added here shows
        // that text was dropped even when what is kept fits its lines.
        if (text.size() > most)
            fitting = GraphemeText::firstCharacters(text.left(most + 16), int(most)) + QChar(0x2026);
    }
    QTextLayout layout(fitting, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // With a limit of 1 this holds for the first line already. The rest is taken from where
        // this line starts, not from where it would wrap, so elidedText can fill the full width.
        if (maxLines > 0 && lines.size() == maxLines - 1) {
            // The last allowed line takes the rest, cut with an ellipsis.
            const QString rest = joinedLine(fitting.mid(line.textStart()));
            lines.append(metrics.horizontalAdvance(rest) <= width ? rest : metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(fitting.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

namespace {

// A line's text as one line: breaks and tabs read as spaces, and no more
// than a line can ever show is measured.
QString measuredLine(const QString &text)
{
    QString line = text.size() > 512 ? GraphemeText::firstCharacters(text.left(520), 512) : text;
    for (QChar &c : line) {
        // Each break is swapped in place, not joined. A line separator left in would end the
        // single line that lineReach lays out, and the ink behind it would go unmeasured.
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return line;
}

} // namespace

std::pair<double, double> lineReach(const QString &line, const QFont &font)
{
    const QFontMetricsF metrics(font);
    double above = metrics.ascent();
    double below = metrics.descent();
    // At least as high as the lowest of the font's faces, and as high as
    // the ink needs: the Arabic face's own ascent and descent make room for
    // marks few texts carry, twice a Latin line's height, while its letters'
    // ink is what must not be cut.
    const QStringList families = font.families();
    // metrics already stands for the first family, so the others start at 1. Ascents of 11 and 20
    // leave 11 as the floor, which the ink below can only raise. The lowest ascent and the lowest
    // descent may come from different faces.
    for (qsizetype index = 1; index < families.size(); ++index) {
        QFont face = font;
        face.setFamilies({families.at(index)});
        const QFontMetricsF each(face);
        above = std::min(above, each.ascent());
        below = std::min(below, each.descent());
    }
    if (line.isEmpty())
        return {metrics.ascent(), metrics.descent()};
    // Each run in the face that draws it: a text of two scripts is measured
    // wrongly as a whole.
    QTextLayout layout(measuredLine(line), font);
    layout.beginLayout();
    QTextLine laidOut = layout.createLine();
    // As many columns as characters keeps the whole text on this one line without a width to wrap
    // at.
    if (laidOut.isValid())
        laidOut.setNumColumns(int(layout.text().size()));
    layout.endLayout();
    if (!laidOut.isValid())
        return {metrics.ascent(), metrics.descent()};
    const double baseline = laidOut.y() + laidOut.ascent();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun &run : runs) {
        const QRawFont face = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype index = 0; index < glyphs.size() && index < positions.size(); ++index) {
            const QRectF ink = face.boundingRect(glyphs.at(index));
            if (ink.isEmpty())
                continue;
            // Glyph ink is measured from its own origin with y growing downwards, so ink above the
            // baseline has a negative top. With the baseline at 12, a glyph at y 10 and ink from
            // -9 to 3 reach 11 above and 1 below.
            above = std::max(above, baseline - positions.at(index).y() - ink.top());
            below = std::max(below, positions.at(index).y() - baseline + ink.bottom());
        }
    }
    return {above, below};
}

double lineHeight(const QString &line, const QFont &font)
{
    const auto [above, below] = lineReach(line, font);
    return above + below;
}

double textHeight(double width, const QString &text, const QFont &font, int maxLines)
{
    double height = 0;
    for (const QString &line : textLines(width, text, font, maxLines))
        height += lineHeight(line, font);
    return height;
}

void drawText(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font, const QColor &color,
              int maxLines, Qt::Alignment alignment)
{
    const QStringList lines = textLines(rect.width(), text, font, maxLines);
    QList<std::pair<double, double>> reaches;
    double total = 0;
    for (const QString &line : lines) {
        reaches.append(lineReach(line, font));
        total += reaches.constLast().first + reaches.constLast().second;
    }
    double y = rect.top();
    // Reaches of 10 + 3 and 12 + 4 total 29; centred in a height of 40 the block starts 5.5 down,
    // with baselines at 15.5 and 30.5. Text taller than rect spills over evenly at both ends, as
    // nothing clips it here.
    if (alignment & Qt::AlignVCenter)
        y = rect.top() + (rect.height() - total) / 2;
    else if (alignment & Qt::AlignBottom)
        y = rect.bottom() - total;
    painter.save();
    // drawLineOnBaseline takes its font from the painter, so this must be the font the lines were
    // measured in.
    painter.setFont(font);
    painter.setPen(color);
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const auto [above, below] = reaches.at(index);
        drawLineOnBaseline(painter, rect, y + above, lines.at(index), alignment & Qt::AlignHorizontal_Mask);
        y += above + below;
    }
    painter.restore();
}

Qt::LayoutDirection textDirection(const QString &text, Qt::LayoutDirection fallback)
{
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirL: return Qt::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL: return Qt::RightToLeft;
        default: break;
        }
    }
    return fallback;
}

void drawLine(QPainter &painter, const QRectF &rect, const QString &line, Qt::Alignment alignment)
{
    const auto [above, below] = lineReach(line, painter.font());
    double top = rect.top();
    if (alignment & Qt::AlignVCenter)
        top = rect.center().y() - (above + below) / 2;
    else if (alignment & Qt::AlignBottom)
        top = rect.bottom() - above - below;
    drawLineOnBaseline(painter, rect, top + above, line, alignment & Qt::AlignHorizontal_Mask);
}

void drawLineOnBaseline(QPainter &painter, const QRectF &row, double baseline, const QString &line,
                        Qt::Alignment alignment, Qt::LayoutDirection direction)
{
    if (line.isEmpty())
        return;
    const Qt::LayoutDirection window = painter.layoutDirection();
    // The side is settled by the window's direction first and then fixed with AlignAbsolute;
    // otherwise an Arabic line would have its alignment mirrored again by its own text direction.
    QTextOption option(QStyle::visualAlignment(window, alignment & Qt::AlignHorizontal_Mask) | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(direction == Qt::LayoutDirectionAuto ? textDirection(line, window) : direction);
    // Laid out as QPainter would, and placed by the ascent of the faces the
    // line's runs fall to: the font's first face may not draw any of it.
    QTextLayout layout(line, painter.font(), painter.device());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine laidOut = layout.createLine();
    if (laidOut.isValid())
        laidOut.setLineWidth(std::max(0.0, row.width()));
    layout.endLayout();
    if (!laidOut.isValid())
        return;
    // draw() wants the top of the layout: a baseline of 20 and an ascent of 14 put it at 6. The
    // ascent must be the laid-out line's own, not the reach from lineReach, which follows the ink
    // and can differ.
    layout.draw(&painter, QPointF(row.left(), baseline - laidOut.ascent()));
}

namespace {

double digitCell(const QFontMetricsF &metrics)
{
    double widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
    return widest;
}

} // namespace

double monospacedDigitsWidth(const QString &text, const QFont &font)
{
    const QFontMetricsF metrics(font);
    const double cell = digitCell(metrics);
    double width = 0;
    // With a cell of 8 and a colon of 3, "1:05" is 27 wide, and so is "9:41".
    for (const QChar c : text)
        width += c.isDigit() ? cell : metrics.horizontalAdvance(c);
    return width;
}

void drawMonospacedDigits(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
                          const QColor &color)
{
    const QFontMetricsF metrics(font);
    const double cell = digitCell(metrics);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    // The start rests on monospacedDigitsWidth using the same advances as the loop below; if the
    // two rules part, the text is no longer centred.
    double x = rect.center().x() - monospacedDigitsWidth(text, font) / 2;
    for (const QChar c : text) {
        const double advance = c.isDigit() ? cell : metrics.horizontalAdvance(c);
        // Each character gets a box of its own, so a narrow 1 sits in the middle of its cell and
        // pairs are not kerned.
        painter.drawText(QRectF(x, rect.top(), advance, rect.height()), Qt::AlignCenter | Qt::TextSingleLine,
                         QString(c));
        x += advance;
    }
    painter.restore();
}

} // namespace RailPainting
