/*
 * Gives a wheel turn over an unfocused control to a scroll area around it, searching up through
 * the ancestors, not at the parent alone.
 */
#include "KitWheel.h"

#include <QAbstractScrollArea>
#include <QWheelEvent>
#include <QWidget>

namespace KitWheel {

bool leaveToPage(QWidget *control, QWheelEvent *event)
{
    if (control->hasFocus())
        return false;
    for (const QWidget *above = control->parentWidget(); above; above = above->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(above)) {
            event->ignore();
            return true;
        }
    }
    return false;
}

} // namespace KitWheel
