#pragma once

#include <QByteArray>
#include <QProcess>
#include <QSize>
#include <QString>

#include <memory>

// An X server of the test's own (Xvfb, on whatever display number is free)
// with a window manager (openbox), so the program meets a desktop and no
// other test shares its pointer, keyboard or windows.
class PrivateDesktop
{
public:
    PrivateDesktop();
    ~PrivateDesktop();
    PrivateDesktop(const PrivateDesktop &) = delete;
    PrivateDesktop &operator=(const PrivateDesktop &) = delete;

    // False, with the reason in error(), when either could not start.
    bool start(QSize screen = QSize(1920, 1080));
    QByteArray display() const { return m_display; }
    QString error() const { return m_error; }

private:
    bool waitForWindowManager(int timeoutMs);

    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
    QByteArray m_display;
    QString m_error;
};
