/*
 * Puts off loading the network library until the first request, then passes requests on to the
 * client it provides. Until the load ends they queue in m_waiting; loaded() then sets either
 * m_client or m_failure and sends the queue through get() again.
 */
#include "NetworkModule.h"

#include "NetworkEntry.h"
#include "ProgramModule.h"
#include "core/WorkerPool.h"

#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QPromise>

namespace {
Q_LOGGING_CATEGORY(networkLog, "amvo.network")

struct Loaded
{
    QFunctionPointer entry = nullptr;
    QString failure;
};
} // namespace

// Shared with the worker, which may still be loading when the program ends.
struct NetworkModule::Loading
{
    QLibrary library;
};

NetworkModule::NetworkModule(QStringList candidates, QObject *parent)
    : QObject(parent)
    , m_candidates(std::move(candidates))
{
}

NetworkModule::~NetworkModule() = default;

QStringList NetworkModule::standardCandidates()
{
    return ProgramModule::standardCandidates(QStringLiteral("libamvo_network.so"));
}

void NetworkModule::get(const HttpRequest &request, QObject *owner, const Limits &limits,
                        std::function<void(HttpResponse)> completion)
{
    if (m_client) {
        m_client->get(request, owner, limits, std::move(completion));
        return;
    }
    if (m_failure) {
        HttpResponse response;
        response.transportError = PlatformError{PlatformError::Kind::transport, *m_failure, NetworkFailure::other};
        // Never within the call: the caller expects the answer later.
        QMetaObject::invokeMethod(
            owner ? owner : this, [completion = std::move(completion), response] { completion(response); },
            Qt::QueuedConnection);
        return;
    }
    // Whether an owner was given is noted apart, so that loaded() can tell a request made without
    // one from a request whose owner has gone.
    m_waiting.push_back({request, owner, owner != nullptr, limits, std::move(completion)});
    startLoading();
}

void NetworkModule::startLoading()
{
    // Not reset after the load, so the library is tried once, also when that fails.
    if (m_loading)
        return;
    m_loading = std::make_shared<Loading>();
    auto *watcher = new QFutureWatcher<Loaded>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        // A job that ended without a result gives a null entry, which loaded() treats as a
        // failure.
        const Loaded result = watcher->future().resultCount() > 0 ? watcher->result() : Loaded{};
        loaded(result.entry, result.failure);
    });
    auto promise = std::make_shared<QPromise<Loaded>>();
    promise->start();
    watcher->setFuture(promise->future());
    // The job holds its own share of the library and a copy of the candidates, not this object,
    // which may be destroyed first.
    WorkerPool::shared().start([promise, loading = m_loading, candidates = m_candidates] {
        Loaded result;
        result.entry = ProgramModule::load(loading->library, candidates, networkEntryName, result.failure);
        promise->addResult(result);
        promise->finish();
    });
}

void NetworkModule::loaded(QFunctionPointer entry, const QString &failure)
{
    if (entry) {
        // The session is made here, on the main thread, where its replies
        // are delivered.
        m_client.reset(reinterpret_cast<NetworkEntry>(entry)());
    } else {
        qCWarning(networkLog) << "The network module could not be loaded:" << failure << "- nothing is fetched";
        m_failure = QStringLiteral("The network support could not be loaded: %1").arg(failure);
    }
    // Emptied only after the outcome is set, so that get() forwards or fails each request instead
    // of queuing it again.
    std::vector<Waiting> waiting = std::exchange(m_waiting, {});
    for (Waiting &request : waiting) {
        // An owner that went meanwhile took its request with it.
        if (request.owned && !request.owner)
            continue;
        get(request.request, request.owner, request.limits, std::move(request.completion));
    }
}
