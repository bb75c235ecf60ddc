#pragma once

#include "core/RailEnums.h"
#include "theme/TovikTheme.h"

#include <QColor>
#include <QString>

// How every view shows a module: its colour in the current theme, its
// symbol, its short name and its one-line description.
namespace RailModulePresentation {

// For the current theme and hero colour, read on every call.
QColor tint(RailModule module);
// heroColor serves the heroLight theme, where every module takes it.
QColor tint(RailModule module, TovikTheme theme, const QColor &heroColor);

// A symbol name of SymbolImage.
QString symbol(RailModule module);

QString title(RailModule module);
QString subtitle(RailModule module);

} // namespace RailModulePresentation
