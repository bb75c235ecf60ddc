#pragma once

#include <QUrl>

// One GET as a web client asks for it; the client fills in the rest (the
// redirect rule that never leaves HTTPS, the toolkit's own headers).
struct HttpRequest
{
    QUrl url;
    // The whole exchange ends as an answer that never came after this long
    // without progress; zero leaves the toolkit's own limit.
    int transferTimeoutMs = 0;
    // Straight to the server, past any cache.
    bool alwaysNetwork = false;
    // Neither cookies nor credentials the session holds go with it, and the
    // cookies it gets back are not kept: for addresses another program named.
    bool anonymous = false;
};
