#pragma once

#include <QList>
#include <QObject>
#include <QRectF>

// Tells when the pointer moves or a button goes down or up anywhere on the
// desktop, whichever application's window it is over. It says only that
// something happened, never where: whoever listens reads the position when
// it needs it. The base class is the desktop that offers no such monitor:
// start() refuses, and the caller polls instead.
class PointerMonitor : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether activity is now reported; false where the desktop cannot.
    virtual bool start() { return false; }
    virtual void stop() {}
    // While paused the monitor stays quiet and costs nothing; activity that
    // happened meanwhile is reported once on resume. A listener that has
    // already asked for a look at the pointer pauses until it has looked.
    virtual void pause() {}
    virtual void resume() {}
    // While paused: whether activity came since the pause or the last take,
    // which it then forgets. A listener that looks again on its own timer
    // while the pointer keeps moving asks this instead of being woken.
    virtual bool takeMissedActivity() { return false; }

    // Where a look at the pointer would make the listener act, in desktop
    // coordinates; a monitor that looks on its own (see looksItself) stays
    // quiet about every other look.
    struct LookInterest
    {
        // The delay from motion to a look, and between looks while the
        // pointer moves on.
        double interval = 0.06;
        // Every look matters: no area needs naming.
        bool everywhere = true;
        QList<QRectF> areas;
        // A look on another display than the last one reported matters too.
        QList<QRectF> displays;
    };
    virtual void setLookInterest(const LookInterest &interest) { Q_UNUSED(interest) }
    // Whether the monitor itself coalesces motion into looks every interval
    // and reports through pointerLooked only the looks that matter, a press,
    // and the look that finds the pointer at rest after motion; pause(),
    // resume() and takeMissedActivity() then do nothing, and pointerActivity
    // is never sent.
    virtual bool looksItself() const { return false; }

Q_SIGNALS:
    void pointerActivity();
    // A look the listener acts on at once: it came already coalesced.
    void pointerLooked();
};
