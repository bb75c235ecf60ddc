#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The interface's symbol images, addressed by their symbol names ("eye",
// "chevron.left"). Each name stands for one drawing of the symbol table
// compiled into the resources; the drawing is a single-colour mask that
// takes the tint it is drawn in.
namespace SymbolImage {

// The resource holding the drawing; empty for a name the table lacks.
QString resourcePath(const QString &name);

// Every symbol name the resources carry.
QStringList names();

// The symbol fitted into size (in device-independent pixels) and filled
// with tint; a null image for an unknown name. Drawn once for each name,
// size, tint and ratio, while the cache holds it.
QImage image(const QString &name, const QSizeF &size, const QColor &tint, qreal devicePixelRatio = 1.0);
// The most the drawn symbols hold together.
inline constexpr int cacheKiB = 4 * 1024;

// For menus and tray items: the symbol at the usual icon sizes.
QIcon icon(const QString &name, const QColor &tint);

} // namespace SymbolImage
