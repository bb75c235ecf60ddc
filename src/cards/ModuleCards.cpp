/*
 * Builds the card widget for a rail module and registers that builder, together with the header
 * symbol lookup, with ModuleCardFactory. install() stores the notes folder callback before it
 * registers the two functions, and create() passes the callback on to a new NotesCard. The
 * callback sits in one process-wide slot because the card maker is a plain function that carries
 * no state of its own.
 */
#include "cards/ModuleCards.h"

#include "cards/calendar/CalendarCard.h"
#include "cards/filetray/FileTrayCard.h"
#include "cards/focus/FocusCard.h"
#include "cards/keepawake/KeepAwakeCard.h"
#include "cards/links/LinksCard.h"
#include "cards/notes/NotesCard.h"
#include "cards/soundscapes/NowPlayingCard.h"
#include "cards/prayers/PrayersCard.h"
#include "cards/reminders/RemindersCard.h"
#include "cards/today/TodayCard.h"
#include "cards/today/TodayVisuals.h"
#include "cards/wallpapers/WallpapersCard.h"
#include "rail/ModuleCardFactory.h"

namespace ModuleCards {

namespace {

// Returned by reference so that install() can write the slot and create() can read it; the
// function is empty until install() has run.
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
    // There is no default case, so a compiler that warns about unhandled enum values points at a
    // module added without a card.
    switch (module) {
    case RailModule::today: return new TodayCard(state, parent);
    case RailModule::calendar: return new CalendarCard(state, parent);
    case RailModule::prayers: return new PrayersCard(state, parent);
    case RailModule::notes: return new NotesCard(state, notesFolderOpener(), parent);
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

void install(std::function<void()> openNotesFolder)
{
    notesFolderOpener() = std::move(openNotesFolder);
    ModuleCardFactory::setCardMaker(&create);
    ModuleCardFactory::setHeaderSymbolMaker(&headerSymbol);
}

} // namespace ModuleCards
