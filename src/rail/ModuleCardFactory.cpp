#include "ModuleCardFactory.h"

#include "theme/RailModulePresentation.h"

namespace ModuleCardFactory {

namespace {
CardMaker installedMaker = nullptr;
HeaderSymbolMaker installedHeaderSymbolMaker = nullptr;
}

void setCardMaker(CardMaker maker)
{
    installedMaker = maker;
}

QWidget *createCard(RailModule module, AppState &state, QWidget *parent)
{
    return installedMaker ? installedMaker(module, state, parent) : nullptr;
}

void setHeaderSymbolMaker(HeaderSymbolMaker maker)
{
    installedHeaderSymbolMaker = maker;
}

QString headerSymbol(RailModule module)
{
    if (installedHeaderSymbolMaker) {
        const QString symbol = installedHeaderSymbolMaker(module);
        if (!symbol.isEmpty())
            return symbol;
    }
    return RailModulePresentation::symbol(module);
}

} // namespace ModuleCardFactory
