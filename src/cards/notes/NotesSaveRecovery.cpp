/*
 * Keeps one unsaved note in a named child of the state object, which owns it.
 */
#include "cards/notes/NotesSaveRecovery.h"

#include "state/AppState.h"

NotesSaveRecovery::NotesSaveRecovery(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("notesSaveRecovery"));
}

NotesSaveRecovery &NotesSaveRecovery::of(AppState &state)
{
    if (auto *existing = state.findChild<NotesSaveRecovery *>(QStringLiteral("notesSaveRecovery"),
                                                             Qt::FindDirectChildrenOnly))
        return *existing;
    return *new NotesSaveRecovery(&state);
}

std::optional<NotesSaveRecovery::Draft> NotesSaveRecovery::take()
{
    std::optional<Draft> draft = std::move(m_draft);
    // A moved-from optional still holds a value; without this, a second take() would hand out a
    // moved-from draft.
    m_draft.reset();
    return draft;
}
