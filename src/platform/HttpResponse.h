#pragma once

#include "platform/PlatformError.h"

#include <QByteArray>

#include <optional>

// What a GET brought back. HTTP error statuses are answers, not failures:
// only a request that got no HTTP answer at all carries a transport error.
struct HttpResponse
{
    // Set when no answer arrived (no network, refused, timed out).
    std::optional<PlatformError> transportError;
    bool isHttp = false;
    int status = 0;
    QByteArray contentType; // as sent, empty when absent
    qint64 declaredLength = -1; // -1 when the answer declares none
    QByteArray body; // empty when a consumer took the bytes
    qint64 receivedBytes = 0;
    // The read was stopped on purpose: the header check refused the answer
    // or the body passed its cap. The body is then incomplete.
    bool stoppedEarly = false;

    bool isSuccessStatus() const { return isHttp && status >= 200 && status <= 299; }
};
