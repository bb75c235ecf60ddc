#include "WallpaperService.h"

#include "BuildInfo.h"
#include "platform/HttpClient.h"
#include "core/L10n.h"
#include "platform/DesktopPictureSetter.h"
#include "platform/FolderChooser.h"
#include "base/Preferences.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QTemporaryFile>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <ftw.h>
#include <stdio.h>
#include <sys/stat.h>

namespace {

QString localised(const char *english)
{
    const QString text = QString::fromUtf8(english);
    return L10n::text(text, text);
}

// Removes a folder and everything in it by the names on disk, as bytes: an
// archive may bring names that are no UTF-8, which a QString cannot name.
// Links inside are removed, never followed.
void removeTree(const QString &folder)
{
    const auto removeOne = [](const char *path, const struct stat *, int, FTW *) {
        ::remove(path); // what cannot go stays; the rest still goes
        return 0;
    };
    ::nftw(QFile::encodeName(folder).constData(), removeOne, 16, FTW_DEPTH | FTW_PHYS);
}

} // namespace

QString errorDescription(WallpaperServiceError error)
{
    switch (error) {
    case WallpaperServiceError::noImageFound:
        return L10n::text(QStringLiteral("No wallpaper images were found."),
                          QStringLiteral("No wallpaper images were found."));
    case WallpaperServiceError::invalidImageData:
        return L10n::text(QStringLiteral("The wallpaper image could not be loaded."),
                          QStringLiteral("The wallpaper image could not be loaded."));
    case WallpaperServiceError::screenUnavailable:
        return L10n::text(QStringLiteral("Amvo could not find a display to update."),
                          QStringLiteral("Amvo could not find a display to update."));
    case WallpaperServiceError::libraryDownloadFailed:
        return L10n::text(QStringLiteral("Amvo could not refresh the wallpaper library."),
                          QStringLiteral("Amvo could not refresh the wallpaper library."));
    case WallpaperServiceError::libraryServerRefused: return localised("The wallpaper library refused the download.");
    case WallpaperServiceError::librarySaveFailed: return localised("The wallpaper library could not be saved.");
    case WallpaperServiceError::archiveTooLarge: return localised("The wallpaper archive is too large.");
    case WallpaperServiceError::archiveNotZip: return localised("The wallpaper download is not a zip archive.");
    case WallpaperServiceError::archiveDamaged: return localised("The wallpaper archive is damaged.");
    case WallpaperServiceError::archiveLeavesFolder:
        return localised("The wallpaper archive has an entry that would leave its folder.");
    case WallpaperServiceError::archiveHasLink: return localised("The wallpaper archive has a link in it.");
    case WallpaperServiceError::archiveNotPlainFile:
        return localised("The wallpaper archive has an entry that is not a plain file.");
    case WallpaperServiceError::archiveNameTooLong: return localised("The wallpaper archive has a name that is too long.");
    case WallpaperServiceError::archiveTooDeep: return localised("The wallpaper archive nests its folders too deeply.");
    case WallpaperServiceError::archiveSameName:
        return localised("The wallpaper archive has two entries with the same name.");
    case WallpaperServiceError::archiveTooManyFiles: return localised("The wallpaper archive holds too many files.");
    case WallpaperServiceError::archiveTooManyBytes: return localised("The wallpaper archive unpacks to too much data.");
    case WallpaperServiceError::archiveTooSlow: return localised("Unpacking the wallpaper archive took too long.");
    case WallpaperServiceError::archiveHasNoPictures: return localised("The wallpaper archive holds no pictures.");
    case WallpaperServiceError::archiveModuleMissing:
        return localised("The archive module is missing, so Amvo cannot unpack the wallpaper library.");
    }
    return {};
}

QString serviceName(WallpaperServiceError)
{
    return L10n::text(QStringLiteral("The wallpaper library"), QStringLiteral("The wallpaper library"));
}

namespace {

const QStringList imageExtensions{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                  QStringLiteral("heic"), QStringLiteral("webp")};

void collectImages(const QString &folder, QList<QFileInfo> &found)
{
    // Without QDir::Hidden, names starting with a dot are skipped, folders
    // included, so nothing below a hidden folder is seen either.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            continue;
        if (entry.isDir())
            collectImages(entry.filePath(), found);
        else if (entry.isFile() && imageExtensions.contains(entry.suffix().toLower()))
            found.append(entry);
    }
}

// The file manager's name order: runs of digits compare by their value,
// everything else by the collation of the user's language, ignoring case.
// (Qt's own numeric collation is not applied in the C locale.)
int finderCompare(const QString &left, const QString &right, const QCollator &text)
{
    qsizetype l = 0;
    qsizetype r = 0;
    const auto run = [](const QString &name, qsizetype &at, bool digits) {
        const qsizetype start = at;
        while (at < name.size() && name.at(at).isDigit() == digits)
            ++at;
        return QStringView(name).sliced(start, at - start);
    };
    while (l < left.size() && r < right.size()) {
        const bool leftDigits = left.at(l).isDigit();
        if (leftDigits && right.at(r).isDigit()) {
            QString a;
            QString b;
            for (const QChar digit : run(left, l, true))
                a += QChar(u'0' + digit.digitValue());
            for (const QChar digit : run(right, r, true))
                b += QChar(u'0' + digit.digitValue());
            while (a.size() > 1 && a.startsWith(u'0'))
                a.remove(0, 1);
            while (b.size() > 1 && b.startsWith(u'0'))
                b.remove(0, 1);
            if (a.size() != b.size())
                return a.size() < b.size() ? -1 : 1;
            if (const int order = a.compare(b))
                return order;
            continue;
        }
        const QStringView a = leftDigits ? run(left, l, true) : run(left, l, false);
        const QStringView b = right.at(r).isDigit() ? run(right, r, true) : run(right, r, false);
        if (const int order = text.compare(a, b))
            return order;
    }
    if (l < left.size())
        return 1;
    if (r < right.size())
        return -1;
    return 0;
}

PlatformError fileError(const QString &description)
{
    return {PlatformError::Kind::file, description};
}

WallpaperServiceError refusalError(ArchiveUnpacker::Refusal refusal)
{
    using Refusal = ArchiveUnpacker::Refusal;
    switch (refusal) {
    case Refusal::unreadable: return WallpaperServiceError::archiveDamaged;
    case Refusal::tooSlow: return WallpaperServiceError::archiveTooSlow;
    case Refusal::leavesFolder: return WallpaperServiceError::archiveLeavesFolder;
    case Refusal::link: return WallpaperServiceError::archiveHasLink;
    case Refusal::notPlainFile: return WallpaperServiceError::archiveNotPlainFile;
    case Refusal::tooManyFiles: return WallpaperServiceError::archiveTooManyFiles;
    case Refusal::tooManyBytes: return WallpaperServiceError::archiveTooManyBytes;
    case Refusal::nameTooLong: return WallpaperServiceError::archiveNameTooLong;
    case Refusal::tooDeep: return WallpaperServiceError::archiveTooDeep;
    case Refusal::sameName: return WallpaperServiceError::archiveSameName;
    case Refusal::cannotWrite: return WallpaperServiceError::librarySaveFailed;
    case Refusal::unsupported: return WallpaperServiceError::archiveModuleMissing;
    }
    return WallpaperServiceError::archiveDamaged;
}

// The unpacked library takes the place of the old one only whole, after
// every check passed; a failed swap puts the old one back.
struct UnpackResult
{
    bool unpacked = false;
    std::optional<WallpaperService::ListOutcome> listing;
    WallpaperServiceError failure = WallpaperServiceError::librarySaveFailed;
};

// The download becomes the kept archive only once its library is in place;
// a refused one is removed with everything unpacked from it.
UnpackResult unpackAndList(const ArchiveUnpacker *archives, const QString &downloadPath, const QString &archivePath,
                           const QString &destination, const ArchiveUnpacker::Limits &limits)
{
    const auto removeDownload = qScopeGuard([&downloadPath] { QFile::remove(downloadPath); });
    if (!archives)
        return {false, std::nullopt, WallpaperServiceError::archiveModuleMissing};
    const QFileInfo destinationInfo(destination);
    const QString parent = destinationInfo.absolutePath();
    const QString name = destinationInfo.fileName();
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString staging = parent + QStringLiteral("/.") + name + QStringLiteral("-staging-") + uuid;
    const QString previous = parent + QStringLiteral("/.") + name + QStringLiteral("-previous-") + uuid;

    if (::mkdir(QFile::encodeName(staging).constData(), 0700) != 0)
        return {};
    const auto removeStaging = qScopeGuard([&staging] { removeTree(staging); });

    if (const std::optional<ArchiveUnpacker::Refusal> refusal = archives->unpackZip(downloadPath, staging, limits))
        return {false, std::nullopt, refusalError(*refusal)};
    if (!WallpaperService::candidates(staging, WallpaperSource::dropbox).ok())
        return {false, std::nullopt, WallpaperServiceError::archiveHasNoPictures};

    QDir folders(parent);
    if (QFileInfo::exists(destination) && !folders.rename(name, QFileInfo(previous).fileName()))
        return {};
    if (!folders.rename(QFileInfo(staging).fileName(), name)) {
        if (QFileInfo::exists(previous))
            folders.rename(QFileInfo(previous).fileName(), name);
        return {};
    }
    removeTree(previous);
    QFile::remove(archivePath);
    QFile::rename(downloadPath, archivePath); // the library stands without it
    return {true, WallpaperService::candidates(destination, WallpaperSource::dropbox)};
}

bool hasZipSignature(QFile &file)
{
    if (!file.seek(0))
        return false;
    return file.read(4) == QByteArray("PK\x03\x04", 4);
}

} // namespace

struct WallpaperService::Download
{
    std::unique_ptr<QTemporaryFile> file;
    HttpResponse response;
};

WallpaperService::WallpaperService(const Ports &ports, Preferences &preferences, QString downloadDirectory,
                                   QUrl archiveUrl, QObject *parent)
    : WallpaperService(ports, preferences, std::move(downloadDirectory), std::move(archiveUrl), Limits(), parent)
{
}

WallpaperService::WallpaperService(const Ports &ports, Preferences &preferences, QString downloadDirectory,
                                   QUrl archiveUrl, const Limits &limits, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_preferences(preferences)
    , m_downloadDirectory(std::move(downloadDirectory))
    , m_archiveUrl(std::move(archiveUrl))
    , m_limits(limits)
{
    // The sweep reads and removes what may be a whole library's worth of
    // files: never on the main thread.
    m_sweep = QtConcurrent::run(&m_workers, [directory = m_downloadDirectory, stopping = m_stopping] {
        QDir().mkpath(directory);
        removeLeftovers(directory, *stopping);
    });
}

void WallpaperService::removeLeftovers(const QString &downloadDirectory, const std::atomic_bool &stopping)
{
    // An unpacking or a download cut short by a kill or a logout leaves its
    // hidden working items behind (up to a whole library's worth). A swap
    // cut between its two renames leaves the last good library only under
    // its "previous" name: it is put back first.
    const QDir folder(downloadDirectory);
    const QString library = downloadDirectory + u'/' + libraryFolderName;
    const QString staging = u'.' + libraryFolderName + u"-staging-";
    const QString previous = u'.' + libraryFolderName + u"-previous-";
    const QFileInfoList entries = folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (stopping.load())
            return;
        if (entry.fileName().startsWith(previous) && entry.isDir() && !entry.isSymLink()
            && !QFileInfo(library).exists() && QDir(downloadDirectory).rename(entry.fileName(), libraryFolderName))
            continue;
        const bool leftover = entry.fileName().startsWith(staging) || entry.fileName().startsWith(previous)
            || (entry.fileName().startsWith(u".download-") && entry.fileName().endsWith(u".zip"));
        if (!leftover)
            continue;
        if (entry.isDir() && !entry.isSymLink())
            removeTree(entry.filePath());
        else
            QFile::remove(entry.filePath());
    }
}

void WallpaperService::afterSweep(std::function<void()> next)
{
    if (m_sweep.isFinished()) {
        next();
        return;
    }
    auto *watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcher<void>::finished, this, [watcher, next = std::move(next)] {
        watcher->deleteLater();
        next();
    });
    watcher->setFuture(m_sweep);
}

WallpaperService::~WallpaperService()
{
    m_stopping->store(true);
    m_workers.waitForDone();
}

QUrl WallpaperService::defaultArchiveUrl()
{
    return QUrl(QString::fromUtf8(BuildInfo::wallpaperArchiveUrl));
}

template <typename Result>
void WallpaperService::inBackground(std::function<Result()> work, std::function<void(Result)> done)
{
    auto slot = std::make_shared<std::optional<Result>>();
    auto *watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcher<void>::finished, this, [watcher, slot, done = std::move(done)] {
        watcher->deleteLater();
        done(std::move(**slot));
    });
    watcher->setFuture(QtConcurrent::run(&m_workers, [slot, work = std::move(work)] { *slot = work(); }));
}

// MARK: Listing

QString WallpaperService::libraryPath() const
{
    return m_downloadDirectory + u'/' + libraryFolderName;
}

void WallpaperService::wallpapers(WallpaperLibrary library, bool refreshRemote,
                                  std::function<void(ListOutcome)> completion,
                                  std::function<void(bool fromFolder)> sourceKnown)
{
    // A download started during the sweep would lose its file to it.
    if (!m_sweep.isFinished()) {
        afterSweep([this, library, refreshRemote, completion, sourceKnown] {
            wallpapers(library, refreshRemote, completion, sourceKnown);
        });
        return;
    }
    // The chosen folder wins for as long as it exists. Whether it does is
    // asked on a worker, like everything on disk: it may sit on a mount
    // that does not answer.
    struct Found
    {
        std::optional<ListOutcome> local;
        bool downloadFolderReady = false;
    };
    const QString chosen = m_preferences.string(localFolderPathKey).value_or(QString());
    const QString downloads = m_downloadDirectory;
    inBackground<Found>(
        [chosen, downloads] {
            if (!chosen.isEmpty() && QFileInfo::exists(chosen))
                return Found{candidates(chosen, WallpaperSource::localFolder), true};
            return Found{std::nullopt, QDir().mkpath(downloads)};
        },
        [this, refreshRemote, completion, sourceKnown](Found found) {
            if (sourceKnown)
                sourceKnown(found.local.has_value());
            if (found.local) {
                completion(std::move(*found.local));
                return;
            }
            if (!found.downloadFolderReady) {
                completion(fileError(L10n::text(QStringLiteral("The wallpaper folder could not be created."),
                                                QStringLiteral("The wallpaper folder could not be created."))));
                return;
            }
            refreshLibrary(refreshRemote, completion);
        });
}

void WallpaperService::refreshLibrary(bool forceDownload, std::function<void(ListOutcome)> completion)
{
    if (forceDownload) {
        m_refusal.reset();
        download(std::move(completion));
        return;
    }
    const QString library = libraryPath();
    inBackground<std::optional<ListOutcome>>(
        [library]() -> std::optional<ListOutcome> {
            if (!QFileInfo(library).isDir())
                return std::nullopt;
            return candidates(library, WallpaperSource::dropbox);
        },
        [this, completion](std::optional<ListOutcome> existing) {
            // An empty or unreadable library is downloaded again.
            if (existing && existing->ok() && !existing->value().isEmpty()) {
                completion(std::move(*existing));
                return;
            }
            // What this address sent was refused: showing the card again
            // does not fetch it again, only a refresh the user asks for.
            if (m_refusal && m_refusal->first == m_archiveUrl) {
                fallBackToLibrary(m_refusal->second, completion);
                return;
            }
            download(completion);
        });
}

void WallpaperService::download(std::function<void(ListOutcome)> completion)
{
    if (!m_ports.network || !m_archiveUrl.isValid() || m_archiveUrl.host().isEmpty()) {
        fallBackToLibrary(WallpaperServiceError::libraryDownloadFailed, std::move(completion));
        return;
    }
    auto download = std::make_shared<Download>();
    download->file = std::make_unique<QTemporaryFile>(m_downloadDirectory + QStringLiteral("/.download-XXXXXX.zip"));
    if (!download->file->open()) {
        fallBackToLibrary(WallpaperServiceError::librarySaveFailed, std::move(completion));
        return;
    }

    HttpRequest request{m_archiveUrl};
    request.transferTimeoutMs = archiveRequestTimeoutMs;
    HttpClient::Limits limits;
    limits.maximumBodyBytes = m_limits.maximumArchiveBytes;
    limits.acceptHeaders = [maximum = m_limits.maximumArchiveBytes](const HttpResponse &head) {
        return !head.isHttp || (head.isSuccessStatus() && head.declaredLength <= maximum);
    };
    // Written as it arrives: the archive is never held in memory whole.
    QTemporaryFile *file = download->file.get();
    limits.consume = [file](const QByteArray &chunk) { return file->write(chunk) == chunk.size(); };
    m_ports.network->get(request, this, limits, [this, download, completion](HttpResponse response) {
        download->response = std::move(response);
        finishDownload(download, completion);
    });
}

void WallpaperService::finishDownload(const std::shared_ptr<Download> &download,
                                      std::function<void(ListOutcome)> completion)
{
    QTemporaryFile &file = *download->file;
    const HttpResponse &response = download->response;
    const qint64 maximum = m_limits.maximumArchiveBytes;
    std::optional<ListOutcome> failure;
    if (response.transportError)
        failure = *response.transportError;
    else if (response.isHttp && !response.isSuccessStatus())
        failure = WallpaperServiceError::libraryServerRefused;
    else if (response.declaredLength > maximum || response.receivedBytes > maximum)
        failure = WallpaperServiceError::archiveTooLarge;
    else if (response.stoppedEarly || !file.flush())
        failure = WallpaperServiceError::librarySaveFailed;
    else if (file.size() < minimumArchiveBytes || !hasZipSignature(file))
        failure = WallpaperServiceError::archiveNotZip;
    if (failure) {
        rememberRefusal(*failure);
        fallBackToLibrary(std::move(*failure), std::move(completion));
        return;
    }

    // The unpacking reads the download where it is and removes it when done.
    file.setAutoRemove(false);
    file.close();
    const QString downloadPath = file.fileName();
    const QString archive = m_downloadDirectory + u'/' + archiveFileName;
    const QString library = libraryPath();
    ArchiveUnpacker::Limits unpacking = m_limits.unpacking;
    unpacking.stopping = m_stopping;
    inBackground<UnpackResult>([archives = m_ports.archives, downloadPath, archive, library, unpacking] {
                                   return unpackAndList(archives, downloadPath, archive, library, unpacking);
                               },
                               [this, completion](UnpackResult result) {
                                   if (!result.unpacked) {
                                       rememberRefusal(result.failure);
                                       fallBackToLibrary(result.failure, completion);
                                       return;
                                   }
                                   completion(std::move(*result.listing));
                               });
}

void WallpaperService::rememberRefusal(const ListOutcome &failure)
{
    // Only what the archive itself was refused for: the network, the
    // server's mood or a full disk may be better next time.
    const WallpaperServiceError *error = failure.error();
    if (!error || *error == WallpaperServiceError::libraryServerRefused
        || *error == WallpaperServiceError::librarySaveFailed)
        return;
    m_refusal = {m_archiveUrl, *error};
}

void WallpaperService::fallBackToLibrary(ListOutcome failure, std::function<void(ListOutcome)> completion)
{
    // A failed refresh keeps the last good library when there is one, and
    // otherwise says why it failed.
    const QString library = libraryPath();
    inBackground<ListOutcome>(
        [library, failure = std::move(failure)]() -> ListOutcome {
            if (!QFileInfo::exists(library))
                return failure;
            return candidates(library, WallpaperSource::dropbox);
        },
        std::move(completion));
}

WallpaperService::ListOutcome WallpaperService::candidates(const QString &folder, WallpaperSource source)
{
    QList<QFileInfo> files;
    collectImages(folder, files);

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(files.begin(), files.end(), [&collator](const QFileInfo &left, const QFileInfo &right) {
        return finderCompare(left.fileName(), right.fileName(), collator) < 0;
    });

    const QString label = source == WallpaperSource::localFolder
        ? L10n::text(QStringLiteral("Local Folder"), QStringLiteral("Local Folder"))
        : L10n::text(QStringLiteral("Web Library"), QStringLiteral("Web Library"));
    QList<WallpaperCandidate> result;
    result.reserve(files.size());
    for (const QFileInfo &file : std::as_const(files)) {
        const QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
        WallpaperCandidate candidate;
        candidate.id = rawValue(source) + u'-' + sanitizedID(file.absoluteFilePath());
        candidate.title = displayTitle(file.fileName(), int(result.size()) + 1);
        candidate.collection = WallpaperLibrary::noir;
        candidate.source = source;
        candidate.sourceID = file.fileName();
        candidate.category = WallpaperCategory::minimal;
        candidate.library = WallpaperLibrary::noir;
        candidate.photographerArtist = label;
        candidate.previewURL = url;
        candidate.imageURL = url;
        candidate.thumbnailURL = url;
        candidate.license = label;
        candidate.isPublicDomain = false;
        candidate.attributionText = label;
        candidate.author = label;
        candidate.localFileURL = url;
        result.append(std::move(candidate));
    }
    if (result.isEmpty())
        return WallpaperServiceError::noImageFound;
    return result;
}

QString WallpaperService::displayTitle(const QString &fileName, int index)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    QString title = dot > 0 ? fileName.left(dot) : fileName;
    title.replace(u'_', u' ');
    title.replace(u'-', u' ');
    title.remove(QStringLiteral("ChatGPT Image"));
    title.remove(QStringLiteral("Sep 27, 2026,"));
    title = title.trimmed();
    if (title.isEmpty())
        return L10n::format(QStringLiteral("wallpaper.numberedTitle"), QStringLiteral("Wallpaper %d"), {index});
    return title;
}

QString WallpaperService::sanitizedID(const QString &text)
{
    QString result;
    for (const char32_t codePoint : text.toUcs4()) {
        const QChar::Category category = QChar::category(codePoint);
        const bool alphanumeric = (category >= QChar::Mark_NonSpacing && category <= QChar::Number_Other)
            || (category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other);
        if (alphanumeric || codePoint == U'-' || codePoint == U'_')
            result.append(QString::fromUcs4(&codePoint, 1));
        else
            result.append(u'-');
    }
    return result;
}

// MARK: Folder choice

std::optional<QString> WallpaperService::chooseLocalFolder()
{
    if (!m_ports.folderChooser)
        return std::nullopt;
    const std::optional<QString> chosen = m_ports.folderChooser->chooseFolder(
        L10n::text(QStringLiteral("Choose Wallpaper Folder"), QStringLiteral("Choose Wallpaper Folder")),
        L10n::text(QStringLiteral("Use Folder"), QStringLiteral("Use Folder")));
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    m_preferences.setValue(localFolderPathKey, *chosen);
    m_preferences.setValue(localFolderNameKey, QFileInfo(*chosen).fileName());
    return chosen;
}

// MARK: Desktop picture

void WallpaperService::apply(const WallpaperCandidate &candidate, bool toAllDisplays,
                             std::function<void(ApplyOutcome)> completion)
{
    using Found = std::optional<QUrl>;
    const std::optional<QUrl> localFile = candidate.localFileURL;
    const QUrl imageURL = candidate.imageURL;
    inBackground<Found>(
        [localFile, imageURL]() -> Found {
            // A remote address is never fetched here: pictures are local.
            if (localFile && localFile->isLocalFile() && QFileInfo::exists(localFile->toLocalFile()))
                return localFile;
            if (imageURL.isLocalFile() && QFileInfo::exists(imageURL.toLocalFile()))
                return imageURL;
            return std::nullopt;
        },
        [this, toAllDisplays, completion](Found found) {
            if (!found) {
                completion(WallpaperServiceError::invalidImageData);
                return;
            }
            QStringList displays;
            if (m_ports.desktopPicture) {
                if (toAllDisplays)
                    displays = m_ports.desktopPicture->displays();
                else if (const std::optional<QString> main = m_ports.desktopPicture->mainDisplay())
                    displays = {*main};
            }
            if (displays.isEmpty()) {
                completion(WallpaperServiceError::screenUnavailable);
                return;
            }
            applyToDisplays(QFileInfo(found->toLocalFile()).absoluteFilePath(), *found, displays, completion);
        });
}

void WallpaperService::applyToDisplays(QString path, QUrl fileUrl, QStringList displays,
                                       std::function<void(ApplyOutcome)> completion)
{
    if (displays.isEmpty()) {
        completion(fileUrl);
        return;
    }
    const QString display = displays.takeFirst();
    QPointer<WallpaperService> self(this);
    m_ports.desktopPicture->setPicture(
        path, display, [self, path, fileUrl, displays, completion](std::optional<QString> failure) {
            if (!self)
                return;
            // The displays already done keep their new picture.
            if (failure) {
                completion(PlatformError{PlatformError::Kind::desktop, *failure});
                return;
            }
            self->applyToDisplays(path, fileUrl, displays, completion);
        });
}
