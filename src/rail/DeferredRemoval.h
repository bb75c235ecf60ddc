#pragma once

class QWidget;

// Replacing a row, tile or button that a view built: the widget leaves its
// parent and the screen at once and is deleted once control is back in the
// event loop. A signal of its own (or of a child) may be what asked for it
// to go, and that signal is still on the stack.
namespace DeferredRemoval {

// Does nothing for none.
void remove(QWidget *widget);

} // namespace DeferredRemoval
