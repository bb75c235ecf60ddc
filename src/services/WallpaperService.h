#pragma once

#include "ServiceOutcome.h"
#include "platform/ArchiveUnpacker.h"
#include "WallpaperServiceError.h"
#include "core/WallpaperCandidate.h"

#include <QFuture>
#include <QObject>
#include <QThreadPool>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class DesktopPictureSetter;
class FolderChooser;
class Preferences;
class HttpClient;
class QTemporaryFile;

// The Wallpapers module's pictures: those of a folder the user chose (for as
// long as it exists), else the web library, a zip archive downloaded once,
// checked, unpacked into the download folder and reused until a refresh is
// forced. An archive refused once is not fetched again from the same
// address until then. Also makes a picture the desktop picture.
//
// Long work (listing folders, unpacking, sweeping what an interrupted run
// left behind) runs on worker threads; every completion runs on the main
// thread, never when the service is gone.
class WallpaperService : public QObject
{
    Q_OBJECT
public:
    using ListOutcome = ServiceOutcome<QList<WallpaperCandidate>, WallpaperServiceError>;
    using ApplyOutcome = ServiceOutcome<QUrl, WallpaperServiceError>;

    struct Ports
    {
        HttpClient *network = nullptr;
        // None: a downloaded library is never unpacked.
        ArchiveUnpacker *archives = nullptr;
        FolderChooser *folderChooser = nullptr;
        DesktopPictureSetter *desktopPicture = nullptr;
    };

    struct Limits
    {
        qint64 maximumArchiveBytes = 268435456;
        ArchiveUnpacker::Limits unpacking;
    };

    // archiveUrl is the web library's download link, a build setting that is
    // empty unless the packager supplies one; without it only a chosen
    // folder (or a library unpacked earlier) gives pictures.
    WallpaperService(const Ports &ports, Preferences &preferences, QString downloadDirectory,
                     QUrl archiveUrl = defaultArchiveUrl(), QObject *parent = nullptr);
    // With other limits than the standard ones.
    WallpaperService(const Ports &ports, Preferences &preferences, QString downloadDirectory, QUrl archiveUrl,
                     const Limits &limits, QObject *parent = nullptr);
    ~WallpaperService() override;

    static QUrl defaultArchiveUrl();

    static inline const QString localFolderPathKey = QStringLiteral("wallpaperLocalFolderPath");
    static inline const QString localFolderNameKey = QStringLiteral("wallpaperLocalFolderName");
    static inline const QString archiveFileName = QStringLiteral("tovik-wallpapers-dropbox.zip");
    static inline const QString libraryFolderName = QStringLiteral("DropboxLibrary");

    static constexpr int archiveRequestTimeoutMs = 180000;
    static constexpr qint64 minimumArchiveBytes = 4;

    // The library argument does not change the list: every library gives
    // the same pictures.
    // sourceKnown, when given, hears first whether the pictures come from
    // the chosen folder (one is chosen and still there) or the web library.
    void wallpapers(WallpaperLibrary library, bool refreshRemote, std::function<void(ListOutcome)> completion,
                    std::function<void(bool fromFolder)> sourceKnown = {});

    // Asks for a folder and remembers it; nothing when the user cancels.
    std::optional<QString> chooseLocalFolder();

    // Makes the candidate's local file the picture of the main display, or
    // of every display; gives the file's address.
    void apply(const WallpaperCandidate &candidate, bool toAllDisplays, std::function<void(ApplyOutcome)> completion);

    // The pictures of a folder and its subfolders (hidden ones skipped), in
    // the file manager's name order.
    static ListOutcome candidates(const QString &folder, WallpaperSource source);
    static QString displayTitle(const QString &fileName, int index);
    static QString sanitizedID(const QString &text);

private:
    struct Download;

    QString libraryPath() const;
    void refreshLibrary(bool forceDownload, std::function<void(ListOutcome)> completion);
    void download(std::function<void(ListOutcome)> completion);
    // Runs on a worker, started when the service is made; everything else
    // that touches the download folder waits for it.
    static void removeLeftovers(const QString &downloadDirectory, const std::atomic_bool &stopping);
    void afterSweep(std::function<void()> next);
    void finishDownload(const std::shared_ptr<Download> &download, std::function<void(ListOutcome)> completion);
    void fallBackToLibrary(ListOutcome failure, std::function<void(ListOutcome)> completion);
    void rememberRefusal(const ListOutcome &failure);
    void applyToDisplays(QString path, QUrl fileUrl, QStringList displays, std::function<void(ApplyOutcome)> completion);

    template <typename Result>
    void inBackground(std::function<Result()> work, std::function<void(Result)> done);

    Ports m_ports;
    Preferences &m_preferences;
    QString m_downloadDirectory;
    QUrl m_archiveUrl;
    Limits m_limits;
    // Set when the service goes away: an unpacking in flight stops early.
    const std::shared_ptr<std::atomic_bool> m_stopping = std::make_shared<std::atomic_bool>(false);
    // The service's own workers, not the process-wide pool: they are waited
    // for when the service goes, so none of them outlives the objects it
    // uses (the preferences its texts read among them).
    QThreadPool m_workers;
    QFuture<void> m_sweep;
    // The address whose archive was last refused, and why; it is not
    // fetched again until a refresh the user asks for.
    std::optional<std::pair<QUrl, WallpaperServiceError>> m_refusal;
};
