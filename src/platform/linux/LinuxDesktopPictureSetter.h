#pragma once

#include "platform/DesktopPictureSetter.h"

#include <QDBusConnection>

class ProcessRunner;

// Sets the desktop picture the way the running desktop keeps it, chosen
// from XDG_CURRENT_DESKTOP: GNOME's settings (no per-display pictures
// there, so every display gets it), Plasma's shell script over D-Bus, XFCE's
// xfconf, and feh on the root window elsewhere (all displays at once).
// Helpers run with argument lists; no text is ever handed to a shell.
class LinuxDesktopPictureSetter final : public DesktopPictureSetter
{
public:
    enum class Desktop { gnome, plasma, xfce, other };

    struct Screens
    {
        QStringList names; // in the window system's order
        QString primary;
    };
    using ScreenSource = std::function<Screens()>;

    LinuxDesktopPictureSetter(ProcessRunner &processes, Desktop desktop = currentDesktop(),
                              QDBusConnection bus = QDBusConnection::sessionBus(),
                              ScreenSource screens = guiScreens());

    static Desktop desktopFrom(const QString &xdgCurrentDesktop);
    static Desktop currentDesktop();
    static ScreenSource guiScreens();

    // The Plasma script for one screen, with the picture's address given as
    // an escaped string literal.
    static QString plasmaScript(const QString &imagePath, int screenIndex);
    // text as a JavaScript string literal that can carry nothing but text.
    static QString javaScriptStringLiteral(const QString &text);
    // text as a GVariant string literal, the form gsettings reads values in.
    static QString gvariantStringLiteral(const QString &text);

    QStringList displays() const override;
    std::optional<QString> mainDisplay() const override;
    void setPicture(const QString &imagePath, const QString &display,
                    std::function<void(std::optional<QString> failure)> done) override;

private:
    void setGnome(const QString &imagePath, std::function<void(std::optional<QString>)> done);
    void setPlasma(const QString &imagePath, const QString &display, std::function<void(std::optional<QString>)> done);
    void setXfce(const QString &imagePath, const QString &display, std::function<void(std::optional<QString>)> done);
    void setFeh(const QString &imagePath, std::function<void(std::optional<QString>)> done);

    ProcessRunner &m_processes;
    Desktop m_desktop;
    QDBusConnection m_bus;
    ScreenSource m_screens;
};
