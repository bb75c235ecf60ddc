#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QLocalSocket>
#include <QString>

#include <optional>

// The test side of the running program's control socket (built into test
// builds, listening where AMVO_TEST_HOOK says): one line of JSON out, one
// back. Blocking, so a test needs no event loop to use it.
class TestHookClient
{
public:
    explicit TestHookClient(QString socketPath);

    // Limits are those of a quiet machine, stretched by how busy this one
    // is (Slowdown.h).
    // Retries until the program listens or the time is up.
    bool connect(int timeoutMs);
    bool isConnected() const { return m_socket.state() == QLocalSocket::ConnectedState; }

    // The answer, or none when the program did not answer in time (a hang)
    // or the connection broke (a crash).
    std::optional<QJsonObject> request(const QJsonObject &request, int timeoutMs = 10000);
    std::optional<QJsonObject> command(const QString &name, QJsonObject arguments = {}, int timeoutMs = 10000);

    QString lastError() const { return m_lastError; }

private:
    QString m_path;
    QLocalSocket m_socket;
    QByteArray m_buffer;
    QString m_lastError;
};
