#pragma once

#include "platform/HttpRequest.h"
#include "platform/HttpResponse.h"

#include <functional>

class QObject;

// The shared web session every web client goes through: one GET at a time
// per call, its body read into memory or handed to a consumer as it
// arrives, with the same header and size checks for all.
//
// The request belongs to its owner: when the owner goes, the request is
// abandoned and the completion never runs.
class HttpClient
{
public:
    // A cap for answers that are a few kilobytes of JSON (prayer times, the
    // weather): far above any real one, far below what would hurt to hold.
    static constexpr qint64 smallAnswerBytes = 1024 * 1024;

    struct Limits
    {
        // The read stops as soon as more than this many bytes have arrived.
        qint64 maximumBodyBytes = -1;
        // Looks at the answer before its body is read; false stops the read.
        std::function<bool(const HttpResponse &headers)> acceptHeaders;
        // When set, takes the body as it arrives instead of holding it in
        // memory; false stops the read.
        std::function<bool(const QByteArray &chunk)> consume;
    };

    virtual ~HttpClient() = default;

    virtual void get(const HttpRequest &request, QObject *owner, const Limits &limits,
                     std::function<void(HttpResponse)> completion) = 0;
};
