#include "ModuleCards.h"

#include "CalendarCard.h"
#include "PrayersCard.h"
#include "TodayCard.h"
#include "rail/ModuleCardFactory.h"

namespace ModuleCards {

namespace {

std::function<void()> &notesFolderOpener()
{
    static std::function<void()> opener;
    return opener;
}

} // namespace

QWidget *create(RailModule module, AppState &state, QWidget *parent)
{
    switch (module) {
    case RailModule::today: return new TodayCard(state, parent);
    case RailModule::calendar: return new CalendarCard(state, parent);
    case RailModule::prayers: return new PrayersCard(state, parent);
    case RailModule::notes: return nullptr;
    case RailModule::focus: return nullptr;
    case RailModule::keepAwake: return nullptr;
    case RailModule::links: return nullptr;
    case RailModule::fileTray: return nullptr;
    case RailModule::wallpapers: return nullptr;
    case RailModule::reminders: return nullptr;
    case RailModule::nowPlaying: return nullptr;
    }
    return nullptr;
}

void install(std::function<void()> openNotesFolder)
{
    notesFolderOpener() = std::move(openNotesFolder);
    ModuleCardFactory::setCardMaker(&create);
}

} // namespace ModuleCards
