#include "CannedNetworkAccessManager.h"

#include <QNetworkReply>
#include <QTimer>

#include <cstring>

namespace {

class CannedReply final : public QNetworkReply
{
public:
    CannedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request,
                const CannedNetworkAccessManager::Answer &answer, QObject *parent)
        : QNetworkReply(parent)
        , m_body(answer.body)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, answer.status);
        if (!answer.contentType.isEmpty())
            setRawHeader("Content-Type", answer.contentType);
        if (answer.declareLength)
            setHeader(QNetworkRequest::ContentLengthHeader, m_body.size());
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        // Answers arrive later, as from a socket: headers first, then the
        // body in pieces, then the end.
        QTimer::singleShot(0, this, [this] {
            Q_EMIT metaDataChanged();
            deliver();
        });
    }

    void abort() override
    {
        if (isFinished())
            return;
        m_body.clear();
        m_offset = 0;
        setError(OperationCanceledError, QStringLiteral("aborted"));
        finish();
    }

    qint64 bytesAvailable() const override { return m_available - m_offset + QNetworkReply::bytesAvailable(); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = std::min(maxSize, m_available - m_offset);
        if (count <= 0)
            return isFinished() ? -1 : 0;
        std::memcpy(data, m_body.constData() + m_offset, size_t(count));
        m_offset += count;
        return count;
    }

private:
    void deliver()
    {
        if (isFinished())
            return;
        if (m_available < m_body.size()) {
            m_available = std::min<qint64>(m_body.size(), m_available + 4096);
            Q_EMIT readyRead();
            QTimer::singleShot(0, this, [this] { deliver(); });
            return;
        }
        finish();
    }

    void finish()
    {
        setFinished(true);
        Q_EMIT finished();
    }

    QByteArray m_body;
    qint64 m_available = 0;
    qint64 m_offset = 0;
};

} // namespace

QNetworkReply *CannedNetworkAccessManager::createRequest(Operation operation, const QNetworkRequest &request,
                                                        QIODevice *)
{
    const Answer answer = m_requests < m_answers.size() ? m_answers.at(m_requests) : Answer{404, {}, {}, true};
    ++m_requests;
    return new CannedReply(operation, request, answer, this);
}
