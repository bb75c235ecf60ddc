#pragma once

#include "platform/HttpClient.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// The web session, served by the network module, which a worker loads at
// the first request: the network stack (Qt Network, Kerberos, the proxy
// resolver) is mapped once something is fetched, never on the way to the
// rail, and the main thread never waits on the loading. Requests made while
// it loads wait for it; where it cannot be loaded they end with a transport
// error and the reason is logged once. Main thread.
class NetworkModule final : public QObject, public HttpClient
{
    Q_OBJECT

public:
    // The places the module is looked for, first found wins.
    explicit NetworkModule(QStringList candidates = standardCandidates(), QObject *parent = nullptr);
    ~NetworkModule() override;

    static QStringList standardCandidates();

    bool isLoaded() const { return m_client != nullptr; }

    void get(const HttpRequest &request, QObject *owner, const Limits &limits,
             std::function<void(HttpResponse)> completion) override;

private:
    struct Waiting
    {
        HttpRequest request;
        QPointer<QObject> owner;
        bool owned = false;
        Limits limits;
        std::function<void(HttpResponse)> completion;
    };
    struct Loading;

    void startLoading();
    void loaded(QFunctionPointer entry, const QString &failure);

    QStringList m_candidates;
    std::shared_ptr<Loading> m_loading;
    std::unique_ptr<HttpClient> m_client;
    std::optional<QString> m_failure;
    std::vector<Waiting> m_waiting;
};
