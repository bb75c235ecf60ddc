#pragma once

#include "platform/UrlOpener.h"

#include <QList>

// Records every address it is asked to open.
class FakeUrlOpener final : public UrlOpener
{
public:
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return accepts;
    }

    QList<QUrl> opened;
    bool accepts = true;
};
