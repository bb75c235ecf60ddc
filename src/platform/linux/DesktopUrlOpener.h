#pragma once

#include "platform/UrlOpener.h"

// Opens addresses with the desktop's default handlers (xdg-open and the
// portal, through Qt).
class DesktopUrlOpener final : public UrlOpener
{
public:
    bool open(const QUrl &url) override;
};
