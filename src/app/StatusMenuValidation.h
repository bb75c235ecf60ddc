#pragma once

#include "StatusMenuAction.h"
#include "core/RailEnums.h"

#include <QList>

#include <optional>

// What decides which status-menu choices are enabled, read each time a
// menu opens.
struct StatusMenuContext
{
    QList<RailModule> visibleModules;
    bool keepAwakeActive = false;
    bool updatesConfigured = false;
};

namespace StatusMenuValidation {

// Without a context (the state does not exist yet) nothing is enabled; a
// module's choices follow whether the module shows on the rail.
bool isEnabled(StatusMenuAction action, const std::optional<StatusMenuContext> &context);

} // namespace StatusMenuValidation
