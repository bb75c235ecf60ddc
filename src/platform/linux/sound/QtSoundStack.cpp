#include "QtSoundStack.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT SoundStack *amvoSoundStack()
{
    // Made on the first call, on the main thread, and kept until the
    // process ends: the module is never unloaded.
    static auto *stack = new QtSoundStack;
    return stack;
}
