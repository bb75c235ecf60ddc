/*
 * Passes valid addresses to Qt and answers false for invalid ones.
 */
#include "DesktopUrlOpener.h"

#include <QDesktopServices>

bool DesktopUrlOpener::open(const QUrl &url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}
