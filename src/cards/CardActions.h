#pragma once

#include "core/MediaAction.h"
#include "state/AppState.h"

// AppState operations the cards call that arrive with the module half of
// the state; until a build has one, calling it does nothing.
namespace CardActions {

template <typename State>
void mediaAction(State &state, MediaAction action)
{
    if constexpr (requires { state.mediaAction(action); })
        state.mediaAction(action);
}

template <typename State>
void openRemindersAccessSettings(State &state)
{
    if constexpr (requires { state.openRemindersAccessSettings(); })
        state.openRemindersAccessSettings();
}

} // namespace CardActions
