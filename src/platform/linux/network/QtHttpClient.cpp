/*
 * Performs GET requests on a QNetworkAccessManager and gathers each reply into one shared
 * HttpResponse. Headers are judged as they arrive, body chunks are counted and kept or passed on,
 * and the finished handler sorts out errors and hands the response over. Refused headers, a body
 * over the cap or a consumer returning false set stoppedEarly and abort the reply.
 */
#include "QtHttpClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <memory>

namespace {

QNetworkRequest networkRequest(const HttpRequest &request)
{
    QNetworkRequest result(request.url);
    if (request.transferTimeoutMs > 0)
        result.setTransferTimeout(request.transferTimeoutMs);
    // Redirects are followed, but never from HTTPS to plain HTTP.
    result.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (request.alwaysNetwork)
        result.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (request.anonymous) {
        result.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        result.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        result.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    }
    return result;
}

void readHeaders(QNetworkReply &reply, HttpResponse &response)
{
    // Without an HTTP status the attribute is invalid: isHttp is then false and status 0.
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
    // These are Qt's error numbers, not HTTP statuses: a 404 arrives as ContentNotFoundError
    // (203), a 500 as InternalServerError (401), and a 400 as ProtocolInvalidOperationError, which
    // lies outside both ranges.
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

bool isRedirect(const HttpResponse &response)
{
    return response.isHttp && response.status >= 300 && response.status <= 399;
}

} // namespace

QtHttpClient::QtHttpClient()
    : m_ownNetwork(std::make_unique<QNetworkAccessManager>())
    , m_network(*m_ownNetwork)
{
}

// m_ownNetwork stays null here, so the given access is not deleted with the client.
QtHttpClient::QtHttpClient(QNetworkAccessManager &network)
    : m_network(network)
{
}

// Defined here because deleting m_ownNetwork needs the complete QNetworkAccessManager, which the
// header only declares.
QtHttpClient::~QtHttpClient() = default;

void QtHttpClient::get(const HttpRequest &request, QObject *owner, const Limits &limits,
                      std::function<void(HttpResponse)> completion)
{
    QNetworkReply *reply = m_network.get(networkRequest(request));
    // Deleting the reply aborts it without a finished() the owner would see.
    reply->setParent(owner);
    // One byte more than the cap lets an oversized body show itself; with a cap of 0 the buffer is
    // 1, since Qt takes 0 as unlimited.
    if (limits.maximumBodyBytes >= 0)
        reply->setReadBufferSize(std::min<qint64>(limits.maximumBodyBytes + 1, 1024 * 1024));

    auto response = std::make_shared<HttpResponse>();

    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, response, limits] {
        readHeaders(*reply, *response);
        // A redirect's headers are not the final answer, so acceptHeaders is not asked about them;
        // any 3xx status counts.
        if (isRedirect(*response) || !limits.acceptHeaders || response->stoppedEarly)
            return;
        if (!limits.acceptHeaders(*response)) {
            // Set before abort(), which can run the finished handler at once; that handler must
            // already see the stop as deliberate.
            response->stoppedEarly = true;
            reply->abort();
        }
    });
    // The cap holds while receiving, so an answer that declares no length
    // (or lies about it) still cannot grow without end.
    auto take = [reply, response, limits](const QByteArray &chunk) {
        if (response->stoppedEarly || chunk.isEmpty())
            return;
        // The chunk that crosses the cap is counted but not kept: with a cap of 1000 and 900 bytes
        // in, a chunk of 200 makes receivedBytes 1100 and leaves body at 900.
        response->receivedBytes += chunk.size();
        bool keep = limits.maximumBodyBytes < 0 || response->receivedBytes <= limits.maximumBodyBytes;
        // With a consumer set, body stays empty.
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
        // Bytes still buffered at the end pass through the same cap and consumer.
        take(reply->readAll());
        const QNetworkReply::NetworkError error = reply->error();
        // A 404 leaves transportError unset, while a timeout after a 200 sets it, even though
        // status and part of the body are there.
        if (!response->stoppedEarly && error != QNetworkReply::NoError && !(response->isHttp && isStatusError(error)))
            response->transportError =
                PlatformError{PlatformError::Kind::transport, reply->errorString(), failureKind(error)};
        completion(std::move(*response));
    });
}
