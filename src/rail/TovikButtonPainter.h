#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// What the two button styles share: a rounded fill, an optional outline
// and a centred label, scaled about the centre. A label with a symbol shows
// the symbol before the text, the two centred together.
namespace TovikButtonPainter {

void paint(QPainter &painter, const QRectF &bounds, const QString &text, const QFont &font, const QColor &label,
           const QColor &fill, const QColor &outline, double outlineWidth, double cornerRadius, double scale,
           const QString &symbol = {});

// The room a symbol and its gap take before the text, for a font.
double symbolAdvance(const QString &symbol, const QFont &font);

} // namespace TovikButtonPainter
