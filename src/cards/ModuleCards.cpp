#include "ModuleCards.h"

#include "FileTrayCard.h"
#include "FocusCard.h"
#include "KeepAwakeCard.h"
#include "LinksCard.h"
#include "NowPlayingCard.h"
#include "RemindersCard.h"
#include "WallpapersCard.h"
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
    case RailModule::links: return new LinksCard(state, parent);
    case RailModule::fileTray: return new FileTrayCard(state, parent);
    case RailModule::wallpapers: return new WallpapersCard(state, 214, 18, parent);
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
