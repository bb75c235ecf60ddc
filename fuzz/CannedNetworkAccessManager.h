#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>

// A network that answers every request, in order, with the next of a list
// of canned HTTP answers, so the web clients read fuzzed bodies through the
// same reply path as real ones, without a socket.
class CannedNetworkAccessManager : public QNetworkAccessManager
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        // Declare the length, or send the body as if chunked.
        bool declareLength = true;
    };

    // The answers for the requests from now on: the next request gets the
    // first of them, whatever was asked before.
    void setAnswers(QList<Answer> answers)
    {
        m_answers = std::move(answers);
        m_requests = 0;
    }
    int requestCount() const { return m_requests; }

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override;

private:
    QList<Answer> m_answers;
    int m_requests = 0;
};
