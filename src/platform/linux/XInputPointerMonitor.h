#pragma once

#include "platform/PointerMonitor.h"

#include <QPoint>
#include <QRect>

#include <functional>
#include <future>
#include <memory>
#include <optional>

// The pointer monitor of an X11 desktop: XInput 2 raw motion and raw button
// events selected on the root window, which the server sends whatever
// window the pointer is over and without grabbing anything. It keeps an X
// connection of its own, so its selection never disturbs the toolkit's
// input handling, and opens it as it is made, on a thread, so that the
// first start finds it ready. Without XInput 2 (or on another window
// system) start() refuses.
//
// Motion is coalesced into looks on a small thread of the monitor's own,
// which sleeps in poll() on the connection: a pointer moving far from
// everything the listener cares about wakes neither the toolkit's event
// loop nor its thread.
class XInputPointerMonitor final : public PointerMonitor
{
    Q_OBJECT
public:
    XInputPointerMonitor();
    ~XInputPointerMonitor() override;

    bool start() override;
    void stop() override;
    void setLookInterest(const LookInterest &interest) override;
    bool looksItself() const override { return true; }

    // Desktop rectangles in the X screen's pixels; nothing where the two do
    // not map one to one, and then every look matters. Without a mapping
    // every look matters too.
    using PixelMapping = std::function<std::optional<QRect>(const QRectF &desktopRect)>;
    void setPixelMapping(PixelMapping mapping) { m_pixelMapping = std::move(mapping); }

    // Where the pointer is, in the X screen's pixels: during a report the
    // look's own answer, otherwise asked over the monitor's own connection,
    // a round trip that wakes no thread of the toolkit's. Nothing while the
    // monitor is stopped.
    std::optional<QPoint> pointerPosition();

private:
    struct Connection;
    struct PixelInterest;
    static std::unique_ptr<Connection> open();
    static void watch(Connection &connection, XInputPointerMonitor *monitor, quint64 generation);
    void report(quint64 generation, QPoint position);

    std::future<std::unique_ptr<Connection>> m_opening;
    std::unique_ptr<Connection> m_connection;
    PixelMapping m_pixelMapping;
    quint64 m_generation = 0;
    std::optional<QPoint> m_reportedPosition;
};
