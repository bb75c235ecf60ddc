#include "DeferredRemoval.h"

#include <QWidget>

namespace DeferredRemoval {

void remove(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    // Out of the parent's children, so lists of rows built from them no
    // longer see it.
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace DeferredRemoval
