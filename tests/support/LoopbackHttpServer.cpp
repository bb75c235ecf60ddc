#include "LoopbackHttpServer.h"

#include <httplib.h>

#include <QMutexLocker>

LoopbackHttpServer::LoopbackHttpServer() : m_server(std::make_unique<httplib::Server>())
{
    start();
}

LoopbackHttpServer::LoopbackHttpServer(const Tls &tls)
    : m_server(std::make_unique<httplib::SSLServer>(tls.certificatePath.toLocal8Bit().constData(),
                                                    tls.keyPath.toLocal8Bit().constData()))
    , m_scheme(QStringLiteral("https"))
{
    start();
}

void LoopbackHttpServer::start()
{
    m_server->Get(".*", [this](const httplib::Request &request, httplib::Response &response) {
        const QString path = QString::fromStdString(request.path);
        const std::string target = request.target;
        const auto queryStart = target.find('?');
        Answer answer;
        {
            QMutexLocker locker(&m_mutex);
            m_requests.append({path, queryStart == std::string::npos
                                         ? QString()
                                         : QString::fromStdString(target.substr(queryStart + 1))});
            const auto found = m_routes.find(path);
            if (found == m_routes.end()) {
                response.status = 404;
                return;
            }
            answer = found->second;
        }
        if (answer.delayMilliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMilliseconds));
        response.status = answer.status;
        if (!answer.location.isEmpty())
            response.set_header("Location", answer.location.toStdString());
        const std::string contentType = answer.contentType.toStdString();
        if (answer.trickleMilliseconds > 0) {
            const auto body = std::make_shared<std::string>(answer.body.toStdString());
            const std::chrono::milliseconds interval(answer.trickleMilliseconds);
            response.set_chunked_content_provider(
                contentType, [body, interval, stopping = m_stopping](size_t offset, httplib::DataSink &sink) {
                    if (stopping->load() || !sink.is_writable())
                        return false;
                    if (offset > 0)
                        std::this_thread::sleep_for(interval);
                    if (offset < body->size())
                        return sink.write(body->data() + offset, 1);
                    sink.done();
                    return true;
                });
            return;
        }
        if (answer.chunked) {
            const auto body = std::make_shared<std::string>(answer.body.toStdString());
            response.set_chunked_content_provider(
                contentType, [body](size_t offset, httplib::DataSink &sink) {
                    const size_t piece = std::min<size_t>(4096, body->size() - offset);
                    if (piece > 0)
                        sink.write(body->data() + offset, piece);
                    if (offset + piece >= body->size())
                        sink.done();
                    return true;
                });
            return;
        }
        if (answer.declaredLength >= 0) {
            const auto body = std::make_shared<std::string>(answer.body.toStdString());
            response.set_content_provider(size_t(answer.declaredLength), contentType,
                                          [body, closeEarly = answer.closeEarly](size_t offset, size_t length,
                                                                                 httplib::DataSink &sink) {
                                              if (closeEarly && offset >= body->size())
                                                  return false;
                                              length = std::min<size_t>(length, 65536);
                                              if (closeEarly)
                                                  length = std::min(length, body->size() - offset);
                                              std::string piece = offset < body->size()
                                                  ? body->substr(offset, length)
                                                  : std::string();
                                              piece.resize(length, '\0');
                                              sink.write(piece.data(), piece.size());
                                              return true;
                                          });
            return;
        }
        if (answer.contentType.isEmpty()) {
            response.body = answer.body.toStdString();
            response.headers.erase("Content-Type");
            return;
        }
        response.set_content(answer.body.toStdString(), contentType);
    });
    // Bound and listening from here on; the loop below only accepts.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        return; // nothing listens: every request is refused
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() only ends a loop that has started; one stopped before it ran
    // would keep the destructor waiting for ever.
    while (!m_server->is_running())
        std::this_thread::yield();
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    m_stopping->store(true);
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

QUrl LoopbackHttpServer::baseUrl() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(m_scheme).arg(m_port));
}

QUrl LoopbackHttpServer::url(const QString &path) const
{
    QUrl result = baseUrl();
    result.setPath(path);
    return result;
}

void LoopbackHttpServer::route(const QString &path, Answer answer)
{
    QMutexLocker locker(&m_mutex);
    m_routes[path] = std::move(answer);
}

QList<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    QMutexLocker locker(&m_mutex);
    return m_requests;
}
