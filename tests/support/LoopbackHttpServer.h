#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QUrl>

#include <functional>
#include <atomic>
#include <map>
#include <memory>
#include <thread>

namespace httplib {
class Server;
}

// An HTTP server on 127.0.0.1 (a free port) for the web clients' tests. It
// answers every GET from a table of routes by path and logs each request
// as it arrived, raw query text included.
class LoopbackHttpServer
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        // Sent in chunks without a length, so only the bytes tell the size.
        bool chunked = false;
        // Sent instead of the true length when set (the body is cut or
        // padded to match it).
        qint64 declaredLength = -1;
        // How long the server takes before it answers.
        int delayMilliseconds = 0;
        // Sent as the Location header (a redirect with a 3xx status).
        QByteArray location;
        // With declaredLength: the connection closes once the body is sent,
        // short of the length declared.
        bool closeEarly = false;
        // Sends the body one byte at a time, this long apart: a server that
        // never falls silent long enough for a transfer timeout. The
        // trickle ends when the client goes or the server stops.
        int trickleMilliseconds = 0;
    };
    struct Request
    {
        QString path;
        QString rawQuery; // as sent, percent-encoding kept
    };

    // Certificate and key files (PEM) of a server that speaks HTTPS.
    struct Tls
    {
        QString certificatePath;
        QString keyPath;
    };

    LoopbackHttpServer();
    explicit LoopbackHttpServer(const Tls &tls);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer &) = delete;
    LoopbackHttpServer &operator=(const LoopbackHttpServer &) = delete;

    QUrl baseUrl() const;
    QUrl url(const QString &path) const;
    void route(const QString &path, Answer answer);
    QList<Request> requests() const;

private:
    void start();

    std::unique_ptr<httplib::Server> m_server;
    QString m_scheme = QStringLiteral("http");
    std::thread m_thread;
    int m_port = 0;
    mutable QMutex m_mutex;
    std::map<QString, Answer> m_routes;
    QList<Request> m_requests;
    std::shared_ptr<std::atomic_bool> m_stopping = std::make_shared<std::atomic_bool>(false);
};
