#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// What the two button styles share: a rounded fill, an optional outline
// and a centred label, scaled about the centre.
namespace TovikButtonPainter {

void paint(QPainter &painter, const QRectF &bounds, const QString &text, const QFont &font, const QColor &label,
           const QColor &fill, const QColor &outline, double outlineWidth, double cornerRadius, double scale);

} // namespace TovikButtonPainter
