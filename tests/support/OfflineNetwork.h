#pragma once

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

// The fake platform's network: requests to the loopback servers the tests
// start go through, and any other host (the web services' public defaults)
// is refused at once on the loopback, so no test reaches outside the
// machine or waits on a name lookup whose timing differs between machines.
class OfflineNetwork : public QNetworkAccessManager
{
protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        const QUrl url = request.url();
        if (url.isLocalFile() || url.host() == u"localhost" || QHostAddress(url.host()).isLoopback())
            return QNetworkAccessManager::createRequest(op, request, data);
        // Port 1 has no listener: the connection is refused.
        QUrl refused = url;
        refused.setScheme(QStringLiteral("http"));
        refused.setHost(QStringLiteral("127.0.0.1"));
        refused.setPort(1);
        QNetworkRequest redirected(request);
        redirected.setUrl(refused);
        return QNetworkAccessManager::createRequest(op, redirected, data);
    }
};
