#pragma once

#include <QEvent>

class QWidget;

// Where the desktop cannot blend translucent windows, a rail window shows
// only the shapes its content draws, and that cut is taken from a drawing
// of the content. Taking it costs a whole drawing of the window, so it is
// taken again only when the drawn shapes may have changed: the window
// follows the geometry of its widgets itself, and content that changes what
// it draws without moving a widget (a fade, a line that follows a card)
// says so here. Repaints alone never change the cut.
namespace WindowCut {

// The event a window receives when its content's drawn shapes may have
// changed.
QEvent::Type changedEventType();
// Tells the window of the widget that the shapes drawn in it may have
// changed; cheap, and the window takes the cut once for many calls. Nothing
// for a widget that is not shown.
void changed(QWidget *widget);

// Whether the content is being drawn for the cut. Decorations that only
// ever draw faint, moving strokes (the attention rings) draw nothing then:
// frozen into the cut at one moment of their motion, they would leave
// their outline standing on screen.
bool isBeingTaken();

// Marks the drawing of the content for the cut for as long as it lives.
class Taking
{
public:
    Taking();
    ~Taking();
    Taking(const Taking &) = delete;
    Taking &operator=(const Taking &) = delete;

private:
    bool m_outer;
};

} // namespace WindowCut
