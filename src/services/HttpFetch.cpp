#include "HttpFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <memory>

namespace HttpFetch {

namespace {

void readHeaders(QNetworkReply &reply, Response &response)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    response.isHttp = status.isValid();
    response.status = status.toInt();
    response.contentType = reply.rawHeader("Content-Type");
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    response.declaredLength = length.isValid() ? length.toLongLong() : -1;
}

// Qt reports an HTTP error status as an error of the reply too; those are
// answers. Everything else means the answer did not (fully) arrive.
bool isStatusError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return (code >= 201 && code <= 299) || error == QNetworkReply::ProtocolInvalidOperationError
        || (code >= 401 && code <= 499);
}

NetworkFailure failureKind(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyNotFoundError:
        return NetworkFailure::offline;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
    // A request's transfer timeout ends it as cancelled.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyTimeoutError:
        return NetworkFailure::noAnswer;
    case QNetworkReply::SslHandshakeFailedError:
        return NetworkFailure::insecure;
    default:
        return NetworkFailure::other;
    }
}

bool isRedirect(const Response &response)
{
    return response.isHttp && response.status >= 300 && response.status <= 399;
}

} // namespace

void get(QNetworkAccessManager &network, const QNetworkRequest &request, QObject *owner, const Limits &limits,
         std::function<void(Response)> completion)
{
    QNetworkReply *reply = network.get(request);
    // Deleting the reply aborts it without a finished() the owner would see.
    reply->setParent(owner);
    if (limits.maximumBodyBytes >= 0)
        reply->setReadBufferSize(std::min<qint64>(limits.maximumBodyBytes + 1, 1024 * 1024));

    auto response = std::make_shared<Response>();

    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, response, limits] {
        readHeaders(*reply, *response);
        if (isRedirect(*response) || !limits.acceptHeaders || response->stoppedEarly)
            return;
        if (!limits.acceptHeaders(*response)) {
            response->stoppedEarly = true;
            reply->abort();
        }
    });
    // The cap holds while receiving, so an answer that declares no length
    // (or lies about it) still cannot grow without end.
    auto take = [reply, response, limits](const QByteArray &chunk) {
        if (response->stoppedEarly || chunk.isEmpty())
            return;
        response->receivedBytes += chunk.size();
        bool keep = limits.maximumBodyBytes < 0 || response->receivedBytes <= limits.maximumBodyBytes;
        if (keep && limits.consume)
            keep = limits.consume(chunk);
        else if (keep)
            response->body += chunk;
        if (!keep) {
            response->stoppedEarly = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, take] { take(reply->readAll()); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, response, take, completion = std::move(completion)] {
        reply->deleteLater();
        readHeaders(*reply, *response);
        take(reply->readAll());
        const QNetworkReply::NetworkError error = reply->error();
        if (!response->stoppedEarly && error != QNetworkReply::NoError && !(response->isHttp && isStatusError(error)))
            response->transportError =
                PlatformError{PlatformError::Kind::transport, reply->errorString(), failureKind(error)};
        completion(std::move(*response));
    });
}

} // namespace HttpFetch
