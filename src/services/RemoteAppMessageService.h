#pragma once

#include "RemoteAppMessage.h"
#include "ServiceOutcome.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

class HttpClient;

// Fetches the remote message feed and decides whether its message applies
// to this build now. Answers that are refused (status, size, type) give no
// message and no error.
class RemoteAppMessageService : public QObject
{
    Q_OBJECT
public:
    using Outcome = ServiceOutcome<std::optional<RemoteAppMessage>>;

    explicit RemoteAppMessageService(HttpClient *network, QObject *parent = nullptr);

    // The completion runs later on the calling (main) thread, never when the
    // service is gone by then.
    void fetchActiveMessage(const QUrl &feedURL, int currentBuild, const QDateTime &now,
                            std::function<void(Outcome)> completion);

    static constexpr int requestTimeoutMs = 12000;
    static constexpr qint64 maximumBodyBytes = 65536;

private:
    HttpClient *m_network;
};
