#include "ScreenshotCaptureService.h"

#include "ImageCopies.h"
#include "core/FileSystem.h"
#include "platform/ClipboardContent.h"
#include "base/Clock.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>

ScreenshotCaptureService::ScreenshotCaptureService(QString imageDirectory, DirectoryProvider directoryProvider,
                                                   DirectoryReader directoryReader, QObject *parent)
    : QObject(parent)
    , m_imageDirectory(std::move(imageDirectory))
    , m_directoryProvider(directoryProvider ? std::move(directoryProvider) : DirectoryProvider(&defaultDirectories))
    , m_directoryReader(directoryReader ? std::move(directoryReader) : DirectoryReader(&defaultReader))
    , m_lastScan(Clock::distantPast())
{
}

QStringList ScreenshotCaptureService::defaultDirectories()
{
    QStringList folders;
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty())
        folders.append(desktop);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures + u"/Screenshots").isDir())
        folders.append(pictures + u"/Screenshots");
    return folders;
}

std::optional<QStringList> ScreenshotCaptureService::defaultReader(const QString &folder)
{
    const QDir directory(folder);
    if (!directory.exists() || !QFileInfo(folder).isReadable())
        return std::nullopt;
    QStringList paths;
    // Hidden entries are left out by default.
    for (const QString &name : directory.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        paths.append(directory.filePath(name));
    return paths;
}

bool ScreenshotCaptureService::isScreenshotName(const QString &fileName)
{
    const QFileInfo info(fileName);
    static const QStringList extensions{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("heic"), QStringLiteral("tiff")};
    if (!extensions.contains(info.suffix().toLower()))
        return false;
    const QString stem = info.completeBaseName().toLower();
    return stem.contains(u"screenshot") || stem.contains(u"screen shot")
        || stem.contains(QString::fromUtf8("\u0644\u0642\u0637\u0629 \u0634\u0627\u0634\u0629"));
}

void ScreenshotCaptureService::captureIfNeeded(const QDateTime &now,
                                               std::function<void(std::optional<QString>)> completion)
{
    auto nothing = [this, &completion] {
        QMetaObject::invokeMethod(
            this,
            [completion] {
                if (completion)
                    completion(std::nullopt);
            },
            Qt::QueuedConnection);
    };
    if (m_isScanning || secondsBetween(m_lastScan, now) < 1.0) {
        nothing();
        return;
    }
    const QDateTime from = std::max(m_lastScan.addSecs(-1), now.addSecs(-120));
    m_lastScan = now;
    m_isScanning = true;
    const QSet<QString> snapshot = m_fingerprints;
    m_queue.run(
        this,
        [from, now, folder = m_imageDirectory, snapshot, provider = m_directoryProvider,
         reader = m_directoryReader] { return scan(from, now, folder, snapshot, provider, reader); },
        [this, snapshot, completion = std::move(completion)](std::optional<Capture> capture) {
            m_isScanning = false;
            if (!capture) {
                if (completion)
                    completion(std::nullopt);
                return;
            }
            m_fingerprints.insert(capture->fingerprint);
            if (m_fingerprints.size() > 80 && !snapshot.isEmpty())
                m_fingerprints.remove(*snapshot.cbegin());
            if (completion)
                completion(capture->path);
        });
}

std::optional<ScreenshotCaptureService::Capture>
ScreenshotCaptureService::scan(const QDateTime &from, const QDateTime &through, const QString &imageDirectory,
                               const QSet<QString> &knownFingerprints, const DirectoryProvider &provider,
                               const DirectoryReader &reader)
{
    const QDateTime latest = through.addSecs(2);
    QList<std::pair<QFileInfo, QDateTime>> candidates;
    for (const QString &folder : provider()) {
        const std::optional<QStringList> entries = reader(folder);
        if (!entries)
            continue;
        for (const QString &path : *entries) {
            if (!isScreenshotName(QFileInfo(path).fileName()))
                continue;
            const QFileInfo info(path);
            // Regular files only: not folders, not links; and no larger
            // than a copied image may be, checked before anything is read.
            if (!info.exists() || info.isSymLink() || !info.isFile() || info.size() > ClipboardContent::imageByteLimit)
                continue;
            QDateTime date = info.lastModified();
            if (!date.isValid())
                date = info.birthTime();
            if (!date.isValid())
                date = Clock::distantPast();
            if (date >= from && date <= latest)
                candidates.append({info, date});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    if (candidates.isEmpty())
        return std::nullopt;
    const QFileInfo newest = candidates.first().first;
    // The file may have grown since it was looked at: the read stops at the
    // same cap.
    const FileSystem::ReadResult read = FileSystem::readRegularFile(newest.filePath(), ClipboardContent::imageByteLimit);
    if (!read.ok())
        return std::nullopt;
    const QByteArray &bytes = read.bytes;
    const QString fingerprint = ImageCopies::sha256Hex(bytes);
    if (knownFingerprints.contains(fingerprint))
        return std::nullopt;
    // Copied before, in an earlier run: that copy serves again.
    if (const std::optional<QString> existing = ImageCopies::existingCopy(imageDirectory, QStringLiteral("screenshot-"), bytes))
        return Capture{*existing, fingerprint};
    const QString path = imageDirectory + u"/screenshot-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
        + u'.' + newest.suffix();
    if (!ImageCopies::write(imageDirectory, path, bytes))
        return std::nullopt;
    return Capture{path, fingerprint};
}
