#include "TestHookClient.h"

#include "Slowdown.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QThread>

TestHookClient::TestHookClient(QString socketPath)
    : m_path(std::move(socketPath))
{
}

bool TestHookClient::connect(int timeoutMs)
{
    const QDeadlineTimer deadline(scaledMs(timeoutMs));
    while (!deadline.hasExpired()) {
        m_socket.connectToServer(m_path);
        if (m_socket.waitForConnected(500))
            return true;
        m_socket.abort();
        QThread::msleep(50);
    }
    m_lastError = m_socket.errorString();
    return false;
}

std::optional<QJsonObject> TestHookClient::request(const QJsonObject &request, int timeoutMs)
{
    if (!isConnected()) {
        m_lastError = QStringLiteral("not connected");
        return std::nullopt;
    }
    timeoutMs = scaledMs(timeoutMs);
    m_socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    if (!m_socket.waitForBytesWritten(timeoutMs)) {
        m_lastError = QStringLiteral("could not send: ") + m_socket.errorString();
        return std::nullopt;
    }
    const QDeadlineTimer deadline(timeoutMs);
    while (!m_buffer.contains('\n')) {
        if (deadline.hasExpired()) {
            m_lastError = QStringLiteral("no answer within %1 ms").arg(timeoutMs);
            return std::nullopt;
        }
        if (!m_socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
            if (m_socket.state() != QLocalSocket::ConnectedState) {
                m_lastError = QStringLiteral("connection lost");
                return std::nullopt;
            }
            continue;
        }
        m_buffer += m_socket.readAll();
    }
    const qsizetype end = m_buffer.indexOf('\n');
    const QByteArray line = m_buffer.left(end);
    m_buffer.remove(0, end + 1);
    const QJsonDocument answer = QJsonDocument::fromJson(line);
    if (!answer.isObject()) {
        m_lastError = QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    return answer.object();
}

std::optional<QJsonObject> TestHookClient::command(const QString &name, QJsonObject arguments, int timeoutMs)
{
    arguments.insert(QStringLiteral("cmd"), name);
    return request(arguments, timeoutMs);
}
