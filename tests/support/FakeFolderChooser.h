#pragma once

#include "platform/FolderChooser.h"

// Answers the folder chooser with what the test put in (nothing = cancel).
class FakeFolderChooser final : public FolderChooser
{
public:
    std::optional<QString> chooseFolder(const QString &title, const QString &prompt) override
    {
        lastTitle = title;
        lastPrompt = prompt;
        return answer;
    }

    std::optional<QString> answer;
    QString lastTitle;
    QString lastPrompt;
};
