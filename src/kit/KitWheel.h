#pragma once

class QWidget;
class QWheelEvent;

// Who the wheel belongs to over a control that takes it (a slider, a
// drop-down, a date or time field): inside a page that scrolls, the page,
// unless the user has chosen the control first. A control that took every
// wheel turn passing under the pointer would change its value and stop the
// page mid-scroll.
namespace KitWheel {

// Whether the control leaves the event to the page around it; the event is
// then ignored, so it goes on to the scroll area.
bool leaveToPage(QWidget *control, QWheelEvent *event);

} // namespace KitWheel
