#pragma once

#include "platform/HttpClient.h"

#include <memory>

class QNetworkAccessManager;

// The web session on the toolkit's network access: the only code that links
// it, so that it loads with the first request rather than with the program
// (NetworkModule).
class QtHttpClient final : public HttpClient
{
public:
    // A session of its own.
    QtHttpClient();
    // A session on the given access, which outlives the client.
    explicit QtHttpClient(QNetworkAccessManager &network);
    ~QtHttpClient() override;

    void get(const HttpRequest &request, QObject *owner, const Limits &limits,
             std::function<void(HttpResponse)> completion) override;

private:
    std::unique_ptr<QNetworkAccessManager> m_ownNetwork;
    QNetworkAccessManager &m_network;
};
