/*
 * Runs the update cycle as a state machine in m_status, on the main thread, while a worker on
 * m_thread does the slow work. Requests go to the worker as queued calls and its answers come back
 * as signals, so no lock is needed. A check ends in feedRead or checkFailed, a download in
 * downloaded or downloadFailed, and each of these replaces the deadline set at the start.
 * canCheckForUpdates keeps checks and downloads from overlapping. After a change of state,
 * announce tells the change handler, which reads status().
 */
#include "FeedUpdater.h"

#include "UpdateSignature.h"
#include "base/Clock.h"
#include "base/Preferences.h"
#include "core/L10n.h"
#include "core/TovikVersion.h"
#include "platform/UrlOpener.h"

#include <QStandardPaths>

namespace {

// The English sentence is passed as both arguments, so the call sites need no separate key.
QString localised(const char *english)
{
    const QString text = QString::fromUtf8(english);
    return L10n::text(text, text);
}

} // namespace

// The key is decoded before anything is built, so a bad one starts no thread and no check.
std::unique_ptr<FeedUpdater> FeedUpdater::make(const QUrl &feed, const QString &publicKey, Preferences &preferences,
                                               Clock &clock, UrlOpener &urlOpener, Options options)
{
    const std::optional<QByteArray> key = UpdateSignature::publicKeyFromBase64(publicKey);
    if (!key)
        return nullptr;
    return std::unique_ptr<FeedUpdater>(
        new FeedUpdater(feed, *key, preferences, clock, urlOpener, std::move(options)));
}

FeedUpdater::FeedUpdater(const QUrl &feed, QByteArray publicKey, Preferences &preferences, Clock &clock,
                         UrlOpener &urlOpener, Options options)
    : m_feedUrl(feed)
    , m_publicKey(std::move(publicKey))
    , m_preferences(preferences)
    , m_clock(clock)
    , m_urlOpener(urlOpener)
    , m_options(std::move(options))
{
    // Empty options are filled in before the sweep below is queued, since it captures copies of
    // them.
    if (m_options.cacheFolder.isEmpty())
        m_options.cacheFolder =
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1String("/Amvo/Updates");
    if (m_options.currentVersion.isEmpty())
        m_options.currentVersion = TovikVersion::version();

    m_thread.setObjectName(QStringLiteral("Amvo updater"));
    m_worker = new UpdateFeedWorker(m_options.network);
    // The worker has no parent, because Qt does not move an object that has one to another thread.
    m_worker->moveToThread(&m_thread);
    // The deferred deletion is carried out as the thread finishes, so the worker is destroyed on
    // the thread it lives on.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    // The two objects live on different threads, so these default connections are queued and the
    // slots run on this object's thread.
    connect(m_worker, &UpdateFeedWorker::feedRead, this, &FeedUpdater::feedRead);
    connect(m_worker, &UpdateFeedWorker::checkFailed, this, &FeedUpdater::checkFailed);
    connect(m_worker, &UpdateFeedWorker::progress, this, &FeedUpdater::progress);
    connect(m_worker, &UpdateFeedWorker::downloaded, this, &FeedUpdater::downloaded);
    connect(m_worker, &UpdateFeedWorker::downloadFailed, this, &FeedUpdater::downloadFailed);
    m_thread.start();
    // Queued ahead of every other request, so the sweep comes before the first check or download.
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker, folder = m_options.cacheFolder, version = m_options.currentVersion] {
            worker->sweep(folder, version);
        },
        Qt::QueuedConnection);
    scheduleAutomaticCheck();
}

FeedUpdater::~FeedUpdater()
{
    // Ending the thread's loop drops any transfer in flight with its
    // network manager; a signature check under way is the longest wait.
    m_thread.quit();
    // The QThread member must have stopped before it is destroyed; Qt aborts the program
    // otherwise.
    m_thread.wait();
}

// Gives the start margin plus the time the size takes at the minimum rate. 1,638,400 bytes at
// 16,384 a second take 100 s, so the deadline is 160 s; zero or a negative size gives the margin
// of 60 s alone.
std::chrono::milliseconds FeedUpdater::downloadDeadline(qint64 bytes)
{
    return downloadStartMargin + std::chrono::milliseconds(std::max<qint64>(0, bytes) * 1000 / minimumDownloadBytesPerSecond);
}

bool FeedUpdater::canCheckForUpdates() const
{
    return m_status.phase != UpdateStatus::Phase::checking && m_status.phase != UpdateStatus::Phase::downloading;
}

void FeedUpdater::checkForUpdates()
{
    startCheck(false);
}

// Does nothing while a check or download is under way. An offer from an earlier check stays in the
// status until the answer comes.
void FeedUpdater::startCheck(bool automatic)
{
    if (!canCheckForUpdates())
        return;
    // feedRead needs this later: only an automatic check may go on to download by itself.
    m_checkIsAutomatic = automatic;
    m_status.phase = UpdateStatus::Phase::checking;
    m_status.failure.clear();
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, feed = m_feedUrl] { worker->check(feed); },
                              Qt::QueuedConnection);
    m_deadline = m_clock.after(checkDeadline, [this] { stopAtDeadline(); });
    announce();
}

bool FeedUpdater::automaticallyChecksForUpdates() const
{
    // On unless the user turned it off: a build that names a feed wants
    // its users to hear of new releases.
    const QJsonValue value = m_preferences.value(automaticChecksKey);
    // Undefined means that no choice was ever stored, which is different from a stored false.
    return value.isUndefined() || m_preferences.boolean(automaticChecksKey);
}

void FeedUpdater::setAutomaticallyChecksForUpdates(bool on)
{
    // Stored first, because scheduleAutomaticCheck reads the preference back; turning checks off
    // thereby drops the pending one.
    m_preferences.setValue(automaticChecksKey, on);
    scheduleAutomaticCheck();
}

bool FeedUpdater::automaticallyDownloadsUpdates() const
{
    return m_preferences.boolean(automaticDownloadsKey);
}

void FeedUpdater::setAutomaticallyDownloadsUpdates(bool on)
{
    m_preferences.setValue(automaticDownloadsKey, on);
}

// A missing date and one that cannot be parsed both give nothing, which scheduleAutomaticCheck
// treats as no check so far.
std::optional<QDateTime> FeedUpdater::lastUpdateCheckDate() const
{
    const std::optional<QString> text = m_preferences.string(lastCheckKey);
    if (!text)
        return std::nullopt;
    const QDateTime date = QDateTime::fromString(*text, Qt::ISODateWithMs);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// Replaces the pending automatic check with one counted from the last recorded check. If that was
// 20 hours ago the delay is 4 hours; if it was 30 hours ago, or there was none, the delay is
// firstCheckDelay.
void FeedUpdater::scheduleAutomaticCheck()
{
    m_automaticCheck = ScheduledWork();
    if (!automaticallyChecksForUpdates())
        return;
    const QDateTime now = m_clock.now();
    std::chrono::milliseconds delay = firstCheckDelay;
    // A date in the future, as after the clock was set back, is ignored; it would otherwise put
    // the check off by more than a day.
    if (const std::optional<QDateTime> last = lastUpdateCheckDate(); last && *last <= now) {
        const auto since = std::chrono::milliseconds(last->msecsTo(now));
        // With one minute of the day left, the delay is still raised to 90 seconds.
        if (since < checkInterval)
            delay = std::max<std::chrono::milliseconds>(delay, checkInterval - since);
    }
    m_automaticCheck = m_clock.after(delay, [this] { startCheck(true); });
}

// Called for failed checks as well, so an unreachable server is also asked again only after the
// interval. The date must be stored before scheduling, which reads it.
void FeedUpdater::recordCheck()
{
    m_preferences.setValue(lastCheckKey, m_clock.now().toUTC().toString(Qt::ISODateWithMs));
    scheduleAutomaticCheck();
}

void FeedUpdater::stopAtDeadline()
{
    // The worker ends the request and reports it as too slow; an answer
    // already on its way wins.
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker] { worker->stop(UpdateFeedWorker::Failure::tooSlow); }, Qt::QueuedConnection);
}

void FeedUpdater::feedRead(const UpdateFeed &feed)
{
    m_deadline = ScheduledWork();
    recordCheck();
    // An equal version counts as up to date, and so does an older one, so a feed cannot offer a
    // downgrade.
    if (UpdateFeed::compareVersions(feed.version, m_options.currentVersion) <= 0) {
        m_offeredFeed.reset();
        m_status = UpdateStatus{UpdateStatus::Phase::upToDate, std::nullopt, 0, QString()};
        announce();
        return;
    }
    // Compared before m_offeredFeed is overwritten. If the version and signature are those of the
    // package already downloaded, the offer returns to ready without a second download.
    const bool sameOffer = m_offeredFeed && m_offeredFeed->version == feed.version
        && m_offeredFeed->signature == feed.signature && !m_downloadedPath.isEmpty();
    m_offeredFeed = feed;
    m_status.offer = UpdateStatus::Offer{feed.version, feed.releaseNotes, feed.size};
    m_status.received = 0;
    if (sameOffer) {
        m_status.phase = UpdateStatus::Phase::readyToInstall;
        m_status.received = feed.size;
    } else {
        m_downloadedPath.clear();
        m_status.phase = UpdateStatus::Phase::available;
    }
    announce();
    // A check the user asked for stops at the offer. An automatic one may download, but does not
    // open the package: that waits for installUpdate.
    if (m_status.phase == UpdateStatus::Phase::available && m_checkIsAutomatic && automaticallyDownloadsUpdates()) {
        m_openWhenDownloaded = false;
        startDownload();
    }
}

// The offer is cleared before fail, which announces, so that the handler does not see a failed
// check with an old offer.
void FeedUpdater::checkFailed(UpdateFeedWorker::Failure failure)
{
    m_deadline = ScheduledWork();
    recordCheck();
    // What an earlier check offered is not known to stand any more.
    m_offeredFeed.reset();
    m_downloadedPath.clear();
    m_status.offer.reset();
    fail(failureSentence(failure, false));
}

// Opens a package that is ready, or else downloads it and opens it on arrival. Without an offer,
// or during a check or download, the call is ignored. After a failed download the phase is failed,
// which does not count as busy, so a call starts over.
void FeedUpdater::installUpdate()
{
    if (!m_offeredFeed)
        return;
    if (m_status.phase == UpdateStatus::Phase::readyToInstall) {
        openDownload();
        return;
    }
    if (!canCheckForUpdates())
        return;
    m_openWhenDownloaded = true;
    startDownload();
}

void FeedUpdater::showReleaseNotes()
{
    if (m_offeredFeed && m_offeredFeed->releaseNotes.isValid())
        m_urlOpener.open(m_offeredFeed->releaseNotes);
}

QString FeedUpdater::downloadPath(const UpdateFeed &feed) const
{
    // The desktop picks the handler by the name's suffix, which is always
    // a package's.
    return m_options.cacheFolder + QLatin1Char('/') + feed.fileName();
}

// Needs m_offeredFeed to be set, and m_openWhenDownloaded to be chosen by the caller beforehand.
void FeedUpdater::startDownload()
{
    // A copy for the worker's thread, which must not read m_offeredFeed while the main thread may
    // change it.
    const UpdateFeed feed = *m_offeredFeed;
    m_status.phase = UpdateStatus::Phase::downloading;
    m_status.received = 0;
    m_status.failure.clear();
    // No real percentage is -1, so the first progress report is announced even at 0 percent.
    m_announcedPercent = -1;
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker, feed, key = m_publicKey, path = downloadPath(feed)] { worker->download(feed, key, path); },
        Qt::QueuedConnection);
    // The time runs from the moment the request is queued, so it includes any wait for the worker.
    m_deadline = m_clock.after(downloadDeadline(feed.size), [this] { stopAtDeadline(); });
    announce();
}

void FeedUpdater::progress(qint64 received)
{
    m_status.received = received;
    // The page follows in whole percents, not in every network chunk.
    const qint64 total = m_status.offer ? std::max<qint64>(1, m_status.offer->size) : 1;
    // Integer division rounds down: of 2,000,000 bytes, 20,000 to 39,999 are 1 percent and cause
    // one announcement. The total is at least 1, which rules out a division by zero.
    const qint64 percent = received * 100 / total;
    if (percent != m_announcedPercent) {
        m_announcedPercent = percent;
        announce();
    }
}

void FeedUpdater::downloaded(const QString &path)
{
    m_deadline = ScheduledWork();
    m_downloadedPath = path;
    m_status.phase = UpdateStatus::Phase::readyToInstall;
    if (m_status.offer)
        m_status.received = m_status.offer->size;
    // Announced before opening, so the handler sees the ready state first; a failed opening is
    // then announced separately.
    announce();
    if (m_openWhenDownloaded)
        openDownload();
}

// Keeps m_offeredFeed, unlike checkFailed, because a failed transfer says nothing against the
// offer itself.
void FeedUpdater::downloadFailed(UpdateFeedWorker::Failure failure)
{
    m_deadline = ScheduledWork();
    fail(failureSentence(failure, true));
    // The offer stands: asking again starts a new download.
    if (m_offeredFeed)
        m_status.offer = UpdateStatus::Offer{m_offeredFeed->version, m_offeredFeed->releaseNotes, m_offeredFeed->size};
}

void FeedUpdater::openDownload()
{
    // Cleared at once, so that one request to install opens the package no more than once.
    m_openWhenDownloaded = false;
    if (m_downloadedPath.isEmpty())
        return;
    // The phase stays readyToInstall when this fails, so installUpdate can try again without a new
    // download.
    if (!m_urlOpener.open(QUrl::fromLocalFile(m_downloadedPath))) {
        m_status.failure = localised("The desktop could not open the downloaded update.");
        announce();
    }
}

// Leaves the offer alone; whether it still stands is for the caller to decide.
void FeedUpdater::fail(const QString &sentence)
{
    m_status.phase = UpdateStatus::Phase::failed;
    m_status.failure = sentence;
    m_status.received = 0;
    announce();
}

void FeedUpdater::announce()
{
    if (m_changeHandler)
        m_changeHandler();
}

// The downloading flag matters for tooSlow alone, which can end either a check or a download.
QString FeedUpdater::failureSentence(UpdateFeedWorker::Failure failure, bool downloading)
{
    switch (failure) {
    case UpdateFeedWorker::Failure::noAnswer: return localised("The update server did not answer. Try again later.");
    case UpdateFeedWorker::Failure::insecure:
        return localised("The update server's secure connection could not be verified.");
    case UpdateFeedWorker::Failure::insecureRedirect:
        return localised("The update server sent Amvo to an address that is not secure, and Amvo refused it.");
    case UpdateFeedWorker::Failure::redirectLoop: return localised("The update server redirected Amvo too many times.");
    case UpdateFeedWorker::Failure::connectionClosed:
        return localised("The update server closed the connection before the transfer was complete.");
    case UpdateFeedWorker::Failure::tooSlow:
        return downloading
            ? localised("The download was too slow and was stopped. Try again later.")
            : localised("The update server took too long to answer and the check was stopped. Try again later.");
    case UpdateFeedWorker::Failure::badFeed: return localised("The update feed could not be read.");
    case UpdateFeedWorker::Failure::download: return localised("The update could not be downloaded.");
    case UpdateFeedWorker::Failure::wrongSize:
        return localised("The downloaded update did not have the expected size and was deleted.");
    case UpdateFeedWorker::Failure::badSignature:
        return localised("The downloaded update was not signed by Amvo and was deleted.");
    case UpdateFeedWorker::Failure::cannotSave: return localised("The update could not be saved in the cache folder.");
    }
    // Reached only by a value outside the cases above. The switch has no default, which lets the
    // compiler warn when a new Failure has no sentence.
    return localised("The update could not be downloaded.");
}
