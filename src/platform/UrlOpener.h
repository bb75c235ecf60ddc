#pragma once

#include <QUrl>

// Hands an address to the desktop: a web page to the default browser, a
// file or folder to its default application. Returns at once.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // False when the desktop refused the address.
    virtual bool open(const QUrl &url) = 0;
};
