#pragma once

#include <QList>
#include <QObject>
#include <QRect>

#include <optional>

// What the rail panels need of the window system beyond what the toolkit
// offers: to be shown on every workspace, kept out of the task bar and the
// pager, never moved or resized by the user, to let the pointer through
// while they show nothing, and to show only what they draw where the
// desktop cannot blend translucent windows. Windows are given by their
// native id. The base class does nothing and reports a blending desktop,
// which is the right answer where the facility is missing.
class PanelWindowSystem : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Before the window is first shown, and again after: marks it as a panel
    // on every workspace, above other windows, out of task bar and pager, and
    // not movable or resizable by the user.
    virtual void configureRailPanel(quintptr window) { Q_UNUSED(window) }
    // Whether pointer events fall through the window to what lies below.
    virtual void setPointerPassThrough(quintptr window, bool passThrough)
    {
        Q_UNUSED(window)
        Q_UNUSED(passThrough)
    }

    // Whether the translucent parts of a window blend with what lies below
    // it (a compositing manager runs). Where they do not, they show black.
    virtual bool blendsTranslucency() const { return true; }
    // Only these rectangles of the window, in its device pixels, exist on
    // screen (what lies outside neither shows nor takes the pointer); an
    // empty list leaves nothing. None gives the window back all of itself.
    virtual void setVisibleRegion(quintptr window, const std::optional<QList<QRect>> &rectangles)
    {
        Q_UNUSED(window)
        Q_UNUSED(rectangles)
    }

Q_SIGNALS:
    // blendsTranslucency() changed: a compositing manager came or went.
    void translucencyChanged();
};
