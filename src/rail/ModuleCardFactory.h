#pragma once

#include "core/RailEnums.h"

#include <QString>

class AppState;
class QWidget;

// Where each module's card comes from: the detail panel asks here for a new
// card every time it shows a module. The cards live above the rail, so the
// application installs their maker at start-up; without one every module
// shows its header alone.
namespace ModuleCardFactory {

using CardMaker = QWidget *(*)(RailModule module, AppState &state, QWidget *parent);

void setCardMaker(CardMaker maker);

// The header symbol of a module whose card gives one (empty: the module's
// own symbol).
using HeaderSymbolMaker = QString (*)(RailModule module);
void setHeaderSymbolMaker(HeaderSymbolMaker maker);

// A new card for the module, or nullptr while the module has none; the
// panel then shows the module's header alone.
QWidget *createCard(RailModule module, AppState &state, QWidget *parent);

// The symbol of the module's header: the module's own, except Today, whose
// header may follow the time of day once its card provides that.
QString headerSymbol(RailModule module);

} // namespace ModuleCardFactory
