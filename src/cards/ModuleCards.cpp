#include "ModuleCards.h"

#include "FocusCard.h"
#include "KeepAwakeCard.h"
#include "rail/ModuleCardFactory.h"

namespace ModuleCards {

QWidget *create(RailModule module, AppState &state, QWidget *parent)
{
    switch (module) {
    case RailModule::today: return nullptr;
    case RailModule::calendar: return nullptr;
    case RailModule::prayers: return nullptr;
    case RailModule::notes: return nullptr;
    case RailModule::focus: return new FocusCard(state, parent);
    case RailModule::keepAwake: return new KeepAwakeCard(state, parent);
    case RailModule::links: return nullptr;
    case RailModule::fileTray: return nullptr;
    case RailModule::wallpapers: return nullptr;
    case RailModule::reminders: return nullptr;
    case RailModule::nowPlaying: return nullptr;
    }
    return nullptr;
}

void install()
{
    ModuleCardFactory::setCardMaker(&create);
}

} // namespace ModuleCards
