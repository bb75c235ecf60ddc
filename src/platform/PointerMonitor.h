#pragma once

#include <QObject>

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

Q_SIGNALS:
    void pointerActivity();
};
