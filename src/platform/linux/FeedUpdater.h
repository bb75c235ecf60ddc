#pragma once

#include "UpdateFeed.h"
#include "UpdateFeedWorker.h"
#include "base/ScheduledWork.h"
#include "platform/Updater.h"

#include <QObject>
#include <QThread>

#include <memory>

class Clock;
class Preferences;
class UrlOpener;

// The Linux build's updater: reads a signed feed over HTTPS, offers a newer
// release, downloads it to the cache with progress, and hands it to the
// desktop's default handler for packages only once its size and Ed25519
// signature match the feed. Network, file and signature work run on a
// thread of its own; everything here runs on the main thread.
class FeedUpdater final : public QObject, public Updater
{
    Q_OBJECT
public:
    struct Options
    {
        UpdateFeedWorker::Options network;
        // Where downloads are kept; by default the user's cache folder.
        QString cacheFolder;
        // The running version; by default the build's.
        QString currentVersion;
    };

    static inline const QString automaticChecksKey = QStringLiteral("automaticallyChecksForUpdates");
    static inline const QString automaticDownloadsKey = QStringLiteral("automaticallyDownloadsUpdates");
    static inline const QString lastCheckKey = QStringLiteral("lastUpdateCheckDate");

    // Nothing when the key is not a base64 Ed25519 public key: an updater
    // that cannot verify what it downloads is no updater.
    static std::unique_ptr<FeedUpdater> make(const QUrl &feed, const QString &publicKey, Preferences &preferences,
                                             Clock &clock, UrlOpener &urlOpener, Options options = {});
    ~FeedUpdater() override;

    void checkForUpdates() override;
    bool canCheckForUpdates() const override;
    bool automaticallyChecksForUpdates() const override;
    void setAutomaticallyChecksForUpdates(bool on) override;
    bool automaticallyDownloadsUpdates() const override;
    void setAutomaticallyDownloadsUpdates(bool on) override;
    std::optional<QDateTime> lastUpdateCheckDate() const override;
    UpdateStatus status() const override { return m_status; }
    void installUpdate() override;
    void showReleaseNotes() override;
    void setChangeHandler(std::function<void()> handler) override { m_changeHandler = std::move(handler); }

    // At most one automatic check a day, and never during start-up.
    static constexpr std::chrono::hours checkInterval{24};
    static constexpr std::chrono::seconds firstCheckDelay{90};
    // A server that keeps sending a byte now and then never trips the
    // transfer timeout; these end the exchange whatever it sends. A check
    // reads a few hundred bytes. A download may take as long as its size
    // needs at a slow but usable rate, and a margin for the start.
    static constexpr std::chrono::seconds checkDeadline{60};
    static constexpr std::chrono::seconds downloadStartMargin{60};
    static constexpr qint64 minimumDownloadBytesPerSecond = 16 * 1024;
    static std::chrono::milliseconds downloadDeadline(qint64 bytes);

private:
    FeedUpdater(const QUrl &feed, QByteArray publicKey, Preferences &preferences, Clock &clock, UrlOpener &urlOpener,
                Options options);

    void startCheck(bool automatic);
    void scheduleAutomaticCheck();
    void startDownload();
    void openDownload();
    void feedRead(const UpdateFeed &feed);
    void checkFailed(UpdateFeedWorker::Failure failure);
    void progress(qint64 received);
    void downloaded(const QString &path);
    void downloadFailed(UpdateFeedWorker::Failure failure);
    void fail(const QString &sentence);
    void stopAtDeadline();
    void recordCheck();
    QString downloadPath(const UpdateFeed &feed) const;
    void announce();

    static QString failureSentence(UpdateFeedWorker::Failure failure, bool downloading);

    QUrl m_feedUrl;
    QByteArray m_publicKey;
    Preferences &m_preferences;
    Clock &m_clock;
    UrlOpener &m_urlOpener;
    Options m_options;
    QThread m_thread;
    UpdateFeedWorker *m_worker = nullptr; // lives on m_thread
    UpdateStatus m_status;
    std::optional<UpdateFeed> m_offeredFeed;
    QString m_downloadedPath;
    bool m_checkIsAutomatic = false;
    bool m_openWhenDownloaded = false;
    qint64 m_announcedPercent = -1;
    ScheduledWork m_automaticCheck;
    ScheduledWork m_deadline;
    std::function<void()> m_changeHandler;
};
