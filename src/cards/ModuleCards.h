#pragma once

#include "core/RailEnums.h"

class AppState;
class QWidget;

// The module cards the detail panel shows, one case per module.
namespace ModuleCards {

// A new card for the module, or nullptr while the module has none.
QWidget *create(RailModule module, AppState &state, QWidget *parent);

// Makes the rail's detail panel show these cards.
void install();

} // namespace ModuleCards
