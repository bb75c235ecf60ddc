#pragma once

#include <QString>

#include <optional>

// Asks the user for one existing folder, modally. Nothing when cancelled.
class FolderChooser
{
public:
    virtual ~FolderChooser() = default;
    virtual std::optional<QString> chooseFolder(const QString &title, const QString &prompt) = 0;
};
