#include "ModuleCards.h"

#include "CalendarCard.h"
#include "NotesCard.h"
#include "PrayersCard.h"
#include "TodayCard.h"
#include "TodayVisuals.h"
#include "NowPlayingCard.h"
#include "RemindersCard.h"
#include "rail/ModuleCardFactory.h"

namespace ModuleCards {

namespace {

std::function<void()> &notesFolderOpener()
{
    static std::function<void()> opener;
    return opener;
}

// Today's header takes the symbol of the hour, as its card's greeting does.
QString headerSymbol(RailModule module)
{
    if (module != RailModule::today)
        return {};
    return TodayVisuals::at(QDateTime::currentDateTimeUtc()).symbol;
}

} // namespace

QWidget *create(RailModule module, AppState &state, QWidget *parent)
{
    switch (module) {
    case RailModule::today: return new TodayCard(state, parent);
    case RailModule::calendar: return new CalendarCard(state, parent);
    case RailModule::prayers: return new PrayersCard(state, parent);
    case RailModule::notes: return new NotesCard(state, notesFolderOpener(), parent);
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

void install(std::function<void()> openNotesFolder)
{
    notesFolderOpener() = std::move(openNotesFolder);
    ModuleCardFactory::setCardMaker(&create);
    ModuleCardFactory::setHeaderSymbolMaker(&headerSymbol);
}

} // namespace ModuleCards
