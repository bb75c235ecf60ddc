/*
 * Brings up a private X server and a window manager on it, and takes both down again on
 * destruction. start() runs in a fixed order: the server must name its display before the window
 * manager can be given one, and waitForWindowManager() then polls that display until the manager
 * has announced itself. Each step that fails writes m_error and returns false, leaving whatever
 * already runs in its member for the destructor to stop. Waits on processes and deadlines go
 * through scaledMs().
 */
#include "PrivateDesktop.h"

#include "Slowdown.h"

#include <QDeadlineTimer>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// Asks politely first and kills only after the wait runs out. A null pointer or a process that has
// already ended is left alone, so this also serves a start() that failed halfway.
void stop(QProcess *process)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(scaledMs(5000))) {
        process->kill();
        process->waitForFinished(scaledMs(5000));
    }
}

} // namespace

PrivateDesktop::PrivateDesktop() = default;

PrivateDesktop::~PrivateDesktop()
{
    // The window manager goes first, while the display it is connected to still exists.
    stop(m_windowManager.get());
    stop(m_server.get());
}

bool PrivateDesktop::start(QSize screen)
{
    // Xvfb picks a free display itself and names it on the descriptor
    // given, here its standard output.
    m_server = std::make_unique<QProcess>();
    // Standard output carries the display number, so error text must not be mixed into it.
    m_server->setProcessChannelMode(QProcess::SeparateChannels);
    m_server->setStandardErrorFile(QProcess::nullDevice());
    m_server->start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!m_server->waitForStarted(scaledMs(10000))) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_server->errorString();
        return false;
    }
    QByteArray number;
    const QDeadlineTimer deadline(scaledMs(20000));
    // The number may arrive in pieces, so it is complete only at the newline. Reading in slices of
    // 200 ms lets the loop notice a server that has exited without waiting out the deadline.
    while (!number.contains('\n') && !deadline.hasExpired() && m_server->state() == QProcess::Running) {
        m_server->waitForReadyRead(200);
        number += m_server->readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        m_error = QStringLiteral("Xvfb named no display");
        return false;
    }
    // An answer of "99\n" becomes ":99".
    m_display = ':' + number.trimmed();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
    m_windowManager = std::make_unique<QProcess>();
    m_windowManager->setProcessEnvironment(environment);
    m_windowManager->setStandardOutputFile(QProcess::nullDevice());
    m_windowManager->setStandardErrorFile(QProcess::nullDevice());
    m_windowManager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_windowManager->waitForStarted(scaledMs(10000))) {
        m_error = QStringLiteral("openbox did not start: ") + m_windowManager->errorString();
        return false;
    }
    // A started process has not yet claimed the screen. The limit is passed unscaled because the
    // wait scales it itself.
    if (!waitForWindowManager(20000)) {
        m_error = QStringLiteral("openbox did not take the screen");
        return false;
    }
    return true;
}

// The window manager has taken the screen once it names its check window
// on the root (EWMH).
bool PrivateDesktop::waitForWindowManager(int timeoutMs)
{
    xcb_connection_t *connection = xcb_connect(m_display.constData(), nullptr);
    // xcb_connect returns an object even when it fails, and that object still has to be released.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const char *name = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t check = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atom);
    bool ready = false;
    const QDeadlineTimer deadline(scaledMs(timeoutMs));
    while (!ready && !deadline.hasExpired() && m_windowManager->state() == QProcess::Running) {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        // One window id is 32 bits, so four bytes mean the property is set; a property not yet
        // there has length zero.
        ready = reply && xcb_get_property_value_length(reply) == 4;
        std::free(reply);
        if (!ready)
            QThread::msleep(50);
    }
    xcb_disconnect(connection);
    return ready;
}
