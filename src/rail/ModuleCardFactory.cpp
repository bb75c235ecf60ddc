#include "ModuleCardFactory.h"

#include "RailModulePresentation.h"

namespace ModuleCardFactory {

QWidget *createCard(RailModule module, AppState &state, QWidget *parent)
{
    Q_UNUSED(state)
    Q_UNUSED(parent)
    // One case per module; each returns its card once the card exists.
    switch (module) {
    case RailModule::today:
    case RailModule::calendar:
    case RailModule::prayers:
    case RailModule::notes:
    case RailModule::focus:
    case RailModule::keepAwake:
    case RailModule::links:
    case RailModule::fileTray:
    case RailModule::wallpapers:
    case RailModule::reminders:
    case RailModule::nowPlaying: return nullptr;
    }
    return nullptr;
}

QString headerSymbol(RailModule module)
{
    return RailModulePresentation::symbol(module);
}

} // namespace ModuleCardFactory
