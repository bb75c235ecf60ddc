#pragma once

#include "core/RailEnums.h"

#include <functional>

class AppState;
class QWidget;

// The module cards the detail panel shows, one case per module.
namespace ModuleCards {

// A new card for the module, or nullptr while the module has none.
QWidget *create(RailModule module, AppState &state, QWidget *parent);

// Makes the rail's detail panel show these cards. openNotesFolder shows the
// notes folder to the user (the Notes card's folder button).
void install(std::function<void()> openNotesFolder = {});

} // namespace ModuleCards
