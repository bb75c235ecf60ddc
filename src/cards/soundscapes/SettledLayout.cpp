#include "cards/soundscapes/SettledLayout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QWidget>

namespace SettledLayout {

void settle(QWidget *changed)
{
    // From the bottom up: each layout learns its children's new sizes, and
    // the one above then gives it the room that follows. A widget without
    // a layout of its own (a scroll area, its viewport) takes the request
    // as it would have come.
    for (QWidget *widget = changed; widget; widget = widget->parentWidget()) {
        if (!widget->isVisible())
            return;
        if (QLayout *layout = widget->layout()) {
            layout->activate();
        } else {
            QEvent request(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(widget, &request);
        }
        if (widget->isWindow())
            return;
    }
}

} // namespace SettledLayout
