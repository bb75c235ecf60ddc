#pragma once

#include "platform/FolderChooser.h"

// The folder chooser as a modal file dialog.
class QtFolderChooser final : public FolderChooser
{
public:
    std::optional<QString> chooseFolder(const QString &title, const QString &prompt) override;
};
