#pragma once

#include "platform/PointerMonitor.h"

#include <QPoint>

#include <memory>
#include <optional>

// The pointer monitor of an X11 desktop: XInput 2 raw motion and raw button
// events selected on the root window, which the server sends whatever
// window the pointer is over and without grabbing anything. It keeps an X
// connection of its own, so its selection never disturbs the toolkit's
// input handling. Without XInput 2 (or on another window system) start()
// refuses.
class XInputPointerMonitor final : public PointerMonitor
{
    Q_OBJECT
public:
    XInputPointerMonitor();
    ~XInputPointerMonitor() override;

    bool start() override;
    void stop() override;
    void pause() override;
    void resume() override;
    bool takeMissedActivity() override;

    // Where the pointer is, in the X screen's pixels, asked over the
    // monitor's own connection: a round trip that wakes no thread of the
    // toolkit's. Nothing while the monitor is stopped.
    std::optional<QPoint> pointerPosition();

private:
    struct Connection;
    void readEvents();
    void readQueuedEventsSoon();
    void setMotionSelected(bool selected);
    enum class Read { socketToo, queuedOnly };
    bool drainActivity(Read read = Read::socketToo);

    std::unique_ptr<Connection> m_connection;
};
