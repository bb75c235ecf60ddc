// What the notes back end prints for the recent-notes and folder-list
// requests, read back into notes and folders.
#include "services/NotesService.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const ScriptResult result = ScriptResult::success(text);
    (void)NotesService::notesFromOutput(result, 6);
    (void)NotesService::foldersFromOutput(result);
    return 0;
}
