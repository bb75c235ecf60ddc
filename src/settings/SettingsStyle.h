#pragma once

#include "theme/TovikAdaptiveColor.h"
#include "theme/TovikColorScheme.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

// What every settings block paints with: the scheme of the window a
// widget lies in, the system font at a pixel size and weight, and the
// rounded, outlined shapes of rows and cards.
namespace SettingsStyle {

TovikColorScheme scheme(const QWidget *widget);
QColor resolved(const TovikAdaptiveColor &color, const QWidget *widget, double opacity = 1.0);
QFont font(int pixelSize, QFont::Weight weight);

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
