#include "RemoteAppMessageService.h"

#include "platform/HttpClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

bool isAcceptedContentType(const QByteArray &header)
{
    const QByteArray type = header.toLower();
    if (type.isEmpty())
        return true;
    return type.contains("application/json") || type.contains("text/json") || type.contains("text/plain");
}

// The three tests on an HTTP answer's head. A refused answer is dropped as
// soon as its head arrives, so its body is never read.
bool acceptsHead(const HttpResponse &head)
{
    if (!head.isHttp)
        return true;
    return head.isSuccessStatus() && head.declaredLength <= RemoteAppMessageService::maximumBodyBytes
        && isAcceptedContentType(head.contentType);
}

} // namespace

RemoteAppMessageService::RemoteAppMessageService(HttpClient *network, QObject *parent)
    : QObject(parent)
    , m_network(network)
{
}

void RemoteAppMessageService::fetchActiveMessage(const QUrl &feedURL, int currentBuild, const QDateTime &now,
                                                 std::function<void(Outcome)> completion)
{
    if (!m_network) {
        QMetaObject::invokeMethod(
            this, [completion] { completion(std::optional<RemoteAppMessage>()); }, Qt::QueuedConnection);
        return;
    }
    HttpRequest request{feedURL};
    request.alwaysNetwork = true;
    request.transferTimeoutMs = requestTimeoutMs;

    HttpClient::Limits limits;
    limits.maximumBodyBytes = maximumBodyBytes;
    limits.acceptHeaders = acceptsHead;
    m_network->get(request, this, limits, [currentBuild, now, completion](HttpResponse response) {
        if (response.transportError) {
            completion(*response.transportError);
            return;
        }
        if (response.stoppedEarly || !acceptsHead(response)) {
            completion(std::optional<RemoteAppMessage>());
            return;
        }
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(response.body, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            completion(PlatformError::wrongFormat());
            return;
        }
        auto decoded = RemoteAppMessage::decode(document.isObject() ? QJsonValue(document.object())
                                                                    : QJsonValue(document.array()));
        if (const PlatformError *failure = std::get_if<PlatformError>(&decoded)) {
            completion(*failure);
            return;
        }
        RemoteAppMessage message = std::get<RemoteAppMessage>(std::move(decoded));
        if (!message.isEligible(currentBuild, now)) {
            completion(std::optional<RemoteAppMessage>());
            return;
        }
        completion(std::optional<RemoteAppMessage>(std::move(message)));
    });
}
