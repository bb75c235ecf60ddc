#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// What the two button styles share: a rounded fill, an optional outline
// and a centred label (a symbol before the text, when given), scaled about
// the centre.
namespace TovikButtonPainter {

void paint(QPainter &painter, const QRectF &bounds, const QString &text, const QFont &font, const QColor &label,
           const QColor &fill, const QColor &outline, double outlineWidth, double cornerRadius, double scale,
           const QString &symbol = {});

// The width the label takes: the text, and the symbol with its gap.
double labelWidth(const QString &text, const QFont &font, const QString &symbol);

} // namespace TovikButtonPainter
