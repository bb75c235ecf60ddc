#pragma once

#include "theme/TovikAdaptiveColor.h"
#include "theme/TovikColorScheme.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

// The shapes every settings block paints (their colours come from the
// kit's palette): the rounded, outlined shapes of rows and cards, and the
// window's backdrop.
namespace SettingsStyle {

// A rounded rectangle filled and then stroked inside its bounds; an
// invalid stroke colour draws no outline.
void paintRoundedShape(QPainter &painter, const QRectF &bounds, double radius, const QColor &fill,
                       const QColor &stroke = {}, double strokeWidth = 0.8);

// The window's backdrop: the material over an opaque base (the desktop
// offers no blur of what lies behind), then the application's chrome.
void paintWindowBackground(QPainter &painter, const QRectF &bounds, TovikColorScheme scheme);

// Texts the window shows through the lookup of literal keys in the
// application's own table (the language of the start) rather than through
// the interface's string table.
QString literal(const char *key);

} // namespace SettingsStyle
