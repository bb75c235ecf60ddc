#pragma once

#include "core/ClipboardItem.h"

// A new clipboard entry, handed unchanged to AppState.
struct ClipboardCaptureResult
{
    ClipboardItem item;
};
