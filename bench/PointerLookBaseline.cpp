// The least a program pays for looking at the pointer every 0.06 s on Qt's
// main loop, the rail's hover tracking while the pointer moves: a one-shot
// timer, and at each firing one question to the X server over a connection
// of its own. It looks whether the pointer moves or not, so only its
// figure with the pointer moving compares with the rail's.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setGeometry(1902, 182, 18, 716);
    window.show();

    xcb_connection_t *xcb = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(xcb))
        return 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(xcb)).data->root;
    std::function<void()> look = [&] {
        std::free(xcb_query_pointer_reply(xcb, xcb_query_pointer(xcb, root), nullptr));
        QTimer::singleShot(60, Qt::PreciseTimer, look);
    };
    look();
    const int status = application.exec();
    xcb_disconnect(xcb);
    return status;
}
