#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Sets the desktop picture. Displays are named as the window system names
// its screens, listed in its own order.
class DesktopPictureSetter
{
public:
    virtual ~DesktopPictureSetter() = default;

    virtual QStringList displays() const = 0;
    virtual std::optional<QString> mainDisplay() const = 0;

    // Makes the image at imagePath the picture of one display, scaled to
    // fill it with its proportions kept and what overflows cropped. done
    // gets nothing on success, else the reason it failed.
    virtual void setPicture(const QString &imagePath, const QString &display,
                            std::function<void(std::optional<QString> failure)> done) = 0;
};
