#pragma once

#include "TestHookClient.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class SeededHome;

// The real program in a seeded home on a private X server: started with
// the control socket, its own session bus (the test's), no system bus, and
// stand-ins for every desktop tool it may launch (opening links and files,
// setting the wallpaper, the sound server), so nothing leaves the test.
// Its error output is kept for the sanitizers' reports.
class AmvoSession
{
public:
    AmvoSession(const SeededHome &home, const QByteArray &display, const QString &binary);
    ~AmvoSession();
    AmvoSession(const AmvoSession &) = delete;
    AmvoSession &operator=(const AmvoSession &) = delete;

    // Started and answering on its socket; false with the reason in error().
    bool start();
    QString error() const { return m_error; }
    TestHookClient &hook() { return *m_hook; }
    bool isRunning() const;
    qint64 pid() const;

    // Ends it as the session does (SIGTERM); its exit code, none when it
    // did not end in time or crashed.
    std::optional<int> terminate(int timeoutMs);
    // The lines of its error output that a sanitizer or a crash wrote.
    QStringList faultReports() const;
    QString errorOutput() const;
    // What the program asked the desktop tools to do, one call a line.
    QStringList desktopCalls() const;

private:
    void writeDesktopStandIns() const;

    const SeededHome &m_home;
    QByteArray m_display;
    QString m_binary;
    QString m_socket;
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<TestHookClient> m_hook;
    QString m_error;
};
