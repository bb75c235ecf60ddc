/*
 * Fetches the update feed, downloads the package it names and reports each outcome by signal.
 * check() and download() return once their request is sent; the reply's handlers do the rest from
 * the thread's event loop. A feed is collected in memory and parsed, while a package goes to a
 * ".part" file that gets its final name only after its size and signature hold. Both use m_current
 * and m_stopReason, so they expect one transfer at a time: a second would replace the reply that
 * stop() acts on.
 */
#include "UpdateFeedWorker.h"

#include "UpdateSignature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace {

bool isHttps(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !url.host().isEmpty();
}

} // namespace

UpdateFeedWorker::UpdateFeedWorker(Options options) : m_options(std::move(options)) {}

UpdateFeedWorker::~UpdateFeedWorker() = default;

QNetworkAccessManager &UpdateFeedWorker::network()
{
    // Made on first use, so it belongs to the worker's thread.
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    return *m_network;
}

QNetworkRequest UpdateFeedWorker::request(const QUrl &url) const
{
    QNetworkRequest request(url);
    // Redirects may only stay on https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    // Limits the time without any progress, not the whole transfer. The error it causes is
    // reported as noAnswer.
    request.setTransferTimeout(int(m_options.transferTimeout.count()));
    if (!m_options.extraAuthorities.isEmpty()) {
        // Works on a copy of the default configuration, so the usual authorities still count and
        // the extra ones apply to this request only.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(m_options.extraAuthorities);
        request.setSslConfiguration(ssl);
    }
    return request;
}

UpdateFeedWorker::Failure UpdateFeedWorker::transportFailure(const QNetworkReply &reply)
{
    switch (reply.error()) {
    case QNetworkReply::SslHandshakeFailedError:
        return Failure::insecure;
    case QNetworkReply::InsecureRedirectError:
        return Failure::insecureRedirect;
    case QNetworkReply::TooManyRedirectsError:
        return Failure::redirectLoop;
    case QNetworkReply::RemoteHostClosedError:
        return Failure::connectionClosed;
    case QNetworkReply::ContentNotFoundError:
    // In this group the server did answer, but not with the content, as with a 404 or a 500. What
    // no case names, an unknown host for example, falls through to noAnswer.
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return Failure::download;
    default:
        return Failure::noAnswer;
    }
}

void UpdateFeedWorker::check(const QUrl &feed)
{
    if (!isHttps(feed)) {
        Q_EMIT checkFailed(Failure::insecure);
        return;
    }
    QNetworkReply *reply = network().get(request(feed));
    reply->setParent(this);
    // Bounds what can pile up between two reads. A body of exactly 65536 bytes passes; one byte
    // more sets tooLarge and ends the transfer.
    reply->setReadBufferSize(UpdateFeed::maximumBytes + 1);
    m_current = reply;
    // A reason left by an earlier stop() would otherwise be reported for this check.
    m_stopReason.reset();
    auto body = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::readyRead, reply, [reply, body, tooLarge] {
        *body += reply->readAll();
        if (body->size() > UpdateFeed::maximumBytes && !*tooLarge) {
            *tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, body, tooLarge] {
        reply->deleteLater();
        m_current = nullptr;
        // This and the size test come before the reply's own error: after abort() that is only a
        // cancellation, which would be reported as noAnswer.
        if (m_stopReason) {
            Q_EMIT checkFailed(*m_stopReason);
            return;
        }
        if (*tooLarge) {
            Q_EMIT checkFailed(Failure::badFeed);
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            const Failure failure = transportFailure(*reply);
            // For a feed, an error status from the server means a bad feed, not a failed package
            // download.
            Q_EMIT checkFailed(failure == Failure::download ? Failure::badFeed : failure);
            return;
        }
        *body += reply->readAll();
        // parse() tests the size once more, which also covers the bytes added just above.
        const std::optional<UpdateFeed> parsed = UpdateFeed::parse(*body);
        if (!parsed) {
            Q_EMIT checkFailed(Failure::badFeed);
            return;
        }
        Q_EMIT feedRead(*parsed);
    });
}

void UpdateFeedWorker::download(const UpdateFeed &feed, const QByteArray &publicKey, const QString &targetPath)
{
    if (!isHttps(feed.download)) {
        Q_EMIT downloadFailed(Failure::insecure);
        return;
    }
    // Lies beside the target, so the last step is a rename within one folder and an unfinished
    // download never bears the final name.
    const QString partPath = targetPath + QLatin1String(".part");
    if (!QDir().mkpath(QFileInfo(targetPath).absolutePath())) {
        Q_EMIT downloadFailed(Failure::cannotSave);
        return;
    }
    auto file = std::make_shared<QFile>(partPath);
    // Truncating discards what an interrupted attempt left; a download starts again from the first
    // byte.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Q_EMIT downloadFailed(Failure::cannotSave);
        return;
    }
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QNetworkReply *reply = network().get(request(feed.download));
    reply->setParent(this);
    reply->setReadBufferSize(1024 * 1024);
    m_current = reply;
    m_stopReason.reset();
    // Holds the failure until the finished handler reports it. Once it is set, the later steps are
    // skipped, so a follow-up error does not hide the cause.
    auto failure = std::make_shared<std::optional<Failure>>();
    auto received = std::make_shared<qint64>(0);
    // Runs on each readyRead and once more at the end for the remaining bytes. The count is tested
    // before writing: with 100 bytes expected and 90 received, a chunk of 20 makes 110, fails as
    // wrongSize and is not written.
    auto take = [this, reply, file, failure, received, expected = feed.size] {
        const QByteArray chunk = reply->readAll();
        if (failure->has_value() || chunk.isEmpty())
            return;
        *received += chunk.size();
        if (*received > expected)
            *failure = Failure::wrongSize;
        else if (file->write(chunk) != chunk.size())
            *failure = Failure::cannotSave;
        if (failure->has_value()) {
            // The finished handler runs inside this call, so the failure has to be set already.
            reply->abort();
            return;
        }
        Q_EMIT progress(*received);
    };
    connect(reply, &QNetworkReply::readyRead, reply, take);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, file, failure, received, take, feed, publicKey, partPath, targetPath] {
                reply->deleteLater();
                m_current = nullptr;
                // Set before take(), so that bytes still buffered after a stop are not written.
                if (m_stopReason)
                    *failure = *m_stopReason;
                take();
                if (!failure->has_value() && reply->error() != QNetworkReply::NoError)
                    *failure = transportFailure(*reply);
                // Written bytes may still sit in the file's buffer, so a full disk can show up
                // only here.
                if (!failure->has_value() && !file->flush())
                    *failure = Failure::cannotSave;
                // Closed before the signature check, which reads the file by its path, and before
                // the rename.
                file->close();
                if (!failure->has_value() && *received != feed.size)
                    *failure = Failure::wrongSize;
                // Nothing else touches the file before its signature holds.
                if (!failure->has_value() && !UpdateSignature::verifyFile(publicKey, partPath, feed.signature))
                    *failure = Failure::badSignature;
                if (!failure->has_value()) {
                    // QFile::rename() does not overwrite, so an earlier download of the same name
                    // has to go first.
                    QFile::remove(targetPath);
                    if (!QFile::rename(partPath, targetPath))
                        *failure = Failure::cannotSave;
                }
                if (failure->has_value()) {
                    QFile::remove(partPath);
                    Q_EMIT downloadFailed(**failure);
                    return;
                }
                Q_EMIT downloaded(targetPath);
            });
}

void UpdateFeedWorker::stop(Failure reason)
{
    // Without a running transfer nothing is emitted and the reason is not kept.
    if (!m_current)
        return;
    m_stopReason = reason;
    // Ends the reply at once; its finished handler reports the reason.
    m_current->abort();
}

// Deletes packages of the current version or older. At "1.4.0", "amvo-1.3.2.deb" and
// "amvo-1.4.0.rpm" go and "amvo-1.5.0.deb" stays. Names that fileName() would not give, ".part"
// files among them, are left alone.
void UpdateFeedWorker::sweep(const QString &folder, const QString &currentVersion)
{
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : files) {
        const std::optional<QString> version = UpdateFeed::versionOfFileName(file.fileName());
        if (version && UpdateFeed::compareVersions(*version, currentVersion) <= 0)
            QFile::remove(file.filePath());
    }
}
