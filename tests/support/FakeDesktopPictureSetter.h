#pragma once

#include "platform/DesktopPictureSetter.h"

#include <QList>
#include <QPair>

// Displays as the test sets them; records every picture set, and fails for
// the displays the test names.
class FakeDesktopPictureSetter final : public DesktopPictureSetter
{
public:
    QStringList displays() const override { return displayNames; }
    std::optional<QString> mainDisplay() const override { return main; }
    void setPicture(const QString &imagePath, const QString &display,
                    std::function<void(std::optional<QString>)> done) override
    {
        if (failingDisplays.contains(display)) {
            done(QStringLiteral("refused"));
            return;
        }
        set.append({display, imagePath});
        done(std::nullopt);
    }

    QStringList displayNames{QStringLiteral("screen-1")};
    std::optional<QString> main = QStringLiteral("screen-1");
    QStringList failingDisplays;
    QList<QPair<QString, QString>> set; // display, image path
};
