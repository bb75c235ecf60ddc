#pragma once

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

// The fake platform's network: requests to the loopback servers the tests
// start go through, and any other host (the web services' public defaults)
// goes to the one given, by default a loopback port with no listener where
// it is refused at once. So no test reaches outside the machine or waits on
// a name lookup whose timing differs between machines.
class OfflineNetwork : public QNetworkAccessManager
{
public:
    explicit OfflineNetwork(QUrl otherHostsGoTo = QUrl(QStringLiteral("http://127.0.0.1:1")))
        : m_otherHostsGoTo(std::move(otherHostsGoTo))
    {
    }

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        QUrl url = request.url();
        if (url.isLocalFile() || url.host() == u"localhost" || QHostAddress(url.host()).isLoopback())
            return QNetworkAccessManager::createRequest(op, request, data);
        url.setScheme(m_otherHostsGoTo.scheme());
        url.setHost(m_otherHostsGoTo.host());
        url.setPort(m_otherHostsGoTo.port());
        QNetworkRequest redirected(request);
        redirected.setUrl(url);
        return QNetworkAccessManager::createRequest(op, redirected, data);
    }

private:
    QUrl m_otherHostsGoTo;
};
