#include "ModuleCards.h"

#include "NowPlayingCard.h"
#include "RemindersCard.h"
#include "rail/ModuleCardFactory.h"

namespace ModuleCards {

QWidget *create(RailModule module, AppState &state, QWidget *parent)
{
    Q_UNUSED(state)
    Q_UNUSED(parent)
    switch (module) {
    case RailModule::today: return nullptr;
    case RailModule::calendar: return nullptr;
    case RailModule::prayers: return nullptr;
    case RailModule::notes: return nullptr;
    case RailModule::focus: return nullptr;
    case RailModule::keepAwake: return nullptr;
    case RailModule::links: return nullptr;
    case RailModule::fileTray: return nullptr;
    case RailModule::wallpapers: return nullptr;
    case RailModule::reminders: return new RemindersCard(state, parent);
    case RailModule::nowPlaying: return new NowPlayingCard(state, parent);
    }
    return nullptr;
}

void install()
{
    ModuleCardFactory::setCardMaker(&create);
}

} // namespace ModuleCards
