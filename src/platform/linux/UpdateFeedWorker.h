#pragma once

#include "UpdateFeed.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// The updater's network and file work, on a thread of its own so that
// neither a slow server nor a large download's writes and signature check
// ever hold up the interface. Handles one request at a time; the owner
// never asks for a second before the first has answered.
class UpdateFeedWorker : public QObject
{
    Q_OBJECT
public:
    enum class Failure {
        noAnswer,         // no network, refused, timed out
        insecure,         // not https, or the certificate was refused
        insecureRedirect, // redirected from https to an address that is not
        redirectLoop,     // redirected more often than any real server does
        connectionClosed, // the server closed the connection mid-transfer
        tooSlow,          // stopped at its deadline
        badFeed,       // the answer is not a valid feed
        download,      // the download broke off or the server refused it
        wrongSize,     // the download's size is not the one the feed gave
        badSignature,  // the download is not signed by the build's key
        cannotSave,    // the cache folder could not take the download
    };
    Q_ENUM(Failure)

    struct Options
    {
        // Authorities trusted beside the system's own (tests use their own).
        QList<QSslCertificate> extraAuthorities;
        // A transfer that receives nothing this long is given up.
        std::chrono::milliseconds transferTimeout{30000};
    };

    explicit UpdateFeedWorker(Options options);
    ~UpdateFeedWorker() override;

public Q_SLOTS:
    void check(const QUrl &feed);
    // Downloads to targetPath and keeps it only when its size and signature
    // match the feed; a download that fails either is deleted.
    void download(const UpdateFeed &feed, const QByteArray &publicKey, const QString &targetPath);
    // Ends the request under way, which then fails for this reason;
    // nothing when none is.
    void stop(UpdateFeedWorker::Failure reason);
    // Removes the downloads (named as UpdateFeed names them) of versions
    // no newer than the running one: they have been installed or passed.
    void sweep(const QString &folder, const QString &currentVersion);

Q_SIGNALS:
    void feedRead(const UpdateFeed &feed);
    void checkFailed(UpdateFeedWorker::Failure failure);
    void progress(qint64 received);
    void downloaded(const QString &path);
    void downloadFailed(UpdateFeedWorker::Failure failure);

private:
    QNetworkRequest request(const QUrl &url) const;
    QNetworkAccessManager &network();
    static Failure transportFailure(const QNetworkReply &reply);

    Options m_options;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QNetworkReply *m_current = nullptr;
    std::optional<Failure> m_stopReason;
};
