#include "ModuleCardFactory.h"

#include "RailModulePresentation.h"

namespace ModuleCardFactory {

namespace {
CardMaker installedMaker = nullptr;
}

void setCardMaker(CardMaker maker)
{
    installedMaker = maker;
}

QWidget *createCard(RailModule module, AppState &state, QWidget *parent)
{
    return installedMaker ? installedMaker(module, state, parent) : nullptr;
}

QString headerSymbol(RailModule module)
{
    return RailModulePresentation::symbol(module);
}

} // namespace ModuleCardFactory
