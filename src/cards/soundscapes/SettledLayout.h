#pragma once

class QWidget;

// A widget whose size just changed asks the layouts above it for room by
// posting one request, and each layout that answers posts the next: the
// window paints in between, once a level, with the widget already changed
// and the rest not yet moved. On a busy machine those paints take a
// visible while. Settling answers every request up to the window at once,
// so the next paint shows the whole change.
namespace SettledLayout {

// From changed up to its window.
void settle(QWidget *changed);

} // namespace SettledLayout
