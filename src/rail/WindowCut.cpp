#include "WindowCut.h"

#include <QCoreApplication>
#include <QWidget>

namespace WindowCut {

namespace {

// Main thread only, like every widget.
bool taking = false;

} // namespace

QEvent::Type changedEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void changed(QWidget *widget)
{
    // A hidden widget draws nothing, whatever it changes; it counts again
    // when it shows, which the window sees by itself.
    QWidget *window = widget && widget->isVisible() ? widget->window() : nullptr;
    if (!window)
        return;
    QEvent event(changedEventType());
    QCoreApplication::sendEvent(window, &event);
}

bool isBeingTaken()
{
    return taking;
}

Taking::Taking() : m_outer(!taking)
{
    taking = true;
}

Taking::~Taking()
{
    if (m_outer)
        taking = false;
}

} // namespace WindowCut
