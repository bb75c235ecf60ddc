#pragma once

#include "PlatformError.h"

#include <QByteArray>
#include <QNetworkRequest>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QObject;

// One GET, shared by the web clients: its body is read into memory or
// handed to a consumer as it arrives, with the same header and size checks.
//
// The reply belongs to the owner: when the owner goes, the request is
// aborted and the completion never runs. HTTP error statuses are answers,
// not failures: only a request that got no HTTP answer at all reports a
// transport error.
namespace HttpFetch {

struct Response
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

// A cap for answers that are a few kilobytes of JSON (prayer times, the
// weather): far above any real one, far below what would hurt to hold.
constexpr qint64 smallAnswerBytes = 1024 * 1024;

struct Limits
{
    // The read stops as soon as more than this many bytes have arrived.
    qint64 maximumBodyBytes = -1;
    // Looks at the answer before its body is read; false stops the read.
    std::function<bool(const Response &headers)> acceptHeaders;
    // When set, takes the body as it arrives instead of holding it in
    // memory; false stops the read.
    std::function<bool(const QByteArray &chunk)> consume;
};

void get(QNetworkAccessManager &network, const QNetworkRequest &request, QObject *owner, const Limits &limits,
         std::function<void(Response)> completion);

} // namespace HttpFetch
