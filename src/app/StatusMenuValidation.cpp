#include "StatusMenuValidation.h"

namespace StatusMenuValidation {

bool isEnabled(StatusMenuAction action, const std::optional<StatusMenuContext> &context)
{
    if (!context)
        return false;
    const auto visible = [&](RailModule module) { return context->visibleModules.contains(module); };
    switch (action) {
    case StatusMenuAction::stopAwake: return context->keepAwakeActive;
    case StatusMenuAction::openAwake: return visible(RailModule::keepAwake);
    case StatusMenuAction::checkForUpdates: return context->updatesConfigured;
    case StatusMenuAction::openAgenda: return visible(RailModule::calendar);
    case StatusMenuAction::openCapture:
    case StatusMenuAction::openFileTray:
    case StatusMenuAction::openClipboard: return visible(RailModule::fileTray);
    case StatusMenuAction::openNowPlaying: return visible(RailModule::nowPlaying);
    case StatusMenuAction::showTovik:
    case StatusMenuAction::showSettings:
    case StatusMenuAction::quit:
    case StatusMenuAction::renewAwake: return true;
    }
    return true;
}

} // namespace StatusMenuValidation
