#include "ClipboardService.h"

#include "ImageCopies.h"
#include "ImageDecoding.h"
#include "core/GraphemeText.h"
#include "core/L10n.h"
#include "platform/Clipboard.h"
#include "base/Clock.h"

#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QTextBoundaryFinder>
#include <QUrl>
#include <QUuid>

namespace {

int characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

using GraphemeText::firstCharacters;

bool isNewline(QChar c)
{
    return (c >= QChar(0x0A) && c <= QChar(0x0D)) || c == QChar(0x85) || c == QChar(0x2028) || c == QChar(0x2029);
}

// The host as written (a parsed address keeps only its lower-case form).
QString hostAsWritten(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    const QString host = url.host(QUrl::FullyDecoded);
    if (host.isEmpty())
        return {};
    const qsizetype at = link.indexOf(host, 0, Qt::CaseInsensitive);
    return at >= 0 ? link.mid(at, host.size()) : host;
}

} // namespace

ClipboardService::ClipboardService(Clipboard &clipboard, QString imageFolder, Clock &clock,
                                   ScreenshotCaptureService::DirectoryProvider screenshotFolders, QObject *parent)
    : QObject(parent)
    , m_clipboard(clipboard)
    , m_imageFolder(std::move(imageFolder))
    , m_clock(clock)
    , m_lastChangeCount(clipboard.changeCount())
    , m_screenshotService(m_imageFolder, std::move(screenshotFolders))
{
}

void ClipboardService::setLastChangeCount(int count)
{
    m_lastChangeCount = count;
    m_droppedReadsThrough = m_readGeneration;
}

void ClipboardService::captureLatestIfNeeded(Completion completion)
{
    const int count = m_clipboard.changeCount();
    if (count == m_lastChangeCount || m_isReading)
        return;
    m_lastChangeCount = count;
    m_isReading = true;
    const quint64 generation = ++m_readGeneration;
    auto *watcher = new QFutureWatcher<std::optional<ClipboardContent>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, completion] {
        watcher->deleteLater();
        m_isReading = false;
        const QFuture<std::optional<ClipboardContent>> read = watcher->future();
        if (generation <= m_droppedReadsThrough || read.resultCount() == 0 || !read.result()) {
            completion(std::nullopt);
            return;
        }
        capture(*read.result(), completion);
    });
    watcher->setFuture(m_clipboard.read());
}

void ClipboardService::capture(const ClipboardContent &content, const Completion &completion)
{
    if (content.isConcealed()) {
        completion(std::nullopt);
        return;
    }
    if (content.hasImage()) {
        captureImage(content.image, completion);
        return;
    }
    for (const QUrl &url : content.urls) {
        if (url.isLocalFile()) {
            completion(captureFile(url.toLocalFile()));
            return;
        }
    }
    if (content.textIsCut) {
        Q_EMIT textTooLongToKeep();
        completion(std::nullopt);
        return;
    }
    const QString text = content.text.trimmed();
    if (!text.isEmpty()) {
        if (const std::optional<QString> link = wholeTextLink(text))
            completion(captureLink(*link));
        else
            completion(captureText(text));
        return;
    }
    if (!content.urls.isEmpty()) {
        if (const std::optional<QString> link = normalizedLink(content.urls.first().toString(QUrl::FullyEncoded))) {
            completion(captureLink(*link));
            return;
        }
    }
    // Nothing among the formats looked at; the copy may sit among the rest.
    if (content.formatsCut)
        Q_EMIT tooManyFormatsToKeep();
    completion(std::nullopt);
}

std::optional<QString> ClipboardService::normalizedLink(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return text;
    if (!scheme.isEmpty())
        return std::nullopt;
    const QString withScheme = u"https://" + text;
    if (!QUrl(withScheme, QUrl::StrictMode).isValid())
        return std::nullopt;
    return withScheme;
}

std::optional<QString> ClipboardService::wholeTextLink(const QString &text)
{
    const QString trimmed = text.trimmed();
    for (const QChar c : trimmed) {
        if (c.isSpace() || isNewline(c))
            return std::nullopt;
    }
    return normalizedLink(trimmed);
}

bool ClipboardService::remember(const QString &fingerprint)
{
    if (m_recentFingerprints.contains(fingerprint))
        return false;
    m_recentFingerprints.insert(fingerprint);
    if (m_recentFingerprints.size() > 80)
        m_recentFingerprints.erase(m_recentFingerprints.begin());
    return true;
}

ClipboardCaptureResult ClipboardService::entry(ClipboardItemKind kind, QString title, QString value,
                                               std::optional<QString> sourceURL, std::optional<QString> filePath) const
{
    ClipboardItem item;
    item.id = QUuid::createUuid();
    item.kind = kind;
    item.title = std::move(title);
    item.value = std::move(value);
    item.dateAdded = m_clock.now();
    item.sourceURL = std::move(sourceURL);
    item.filePath = std::move(filePath);
    return ClipboardCaptureResult{item};
}

void ClipboardService::captureImage(const QByteArray &encoded, const Completion &completion)
{
    struct Copy
    {
        QString fingerprint;
        QString path;
        // The picture, when its file could not be written.
        QByteArray unsaved;
    };
    // Decoded and encoded again as PNG, so the file is a picture whatever
    // the holder sent; a picture past the decoding cap is not kept.
    const QString newPath = m_imageFolder + u"/clipboard-"
        + m_clock.now().toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) + u".png";
    // Captures arrive in the order of the copies: the next read waits.
    m_isReading = true;
    m_imageQueue.run(
        this,
        [encoded, folder = m_imageFolder, newPath, known = m_recentFingerprints]() -> std::optional<Copy> {
            const QByteArray png = ImageDecoding::encodePNG(ImageDecoding::decode(encoded));
            if (png.isEmpty())
                return std::nullopt;
            const QString fingerprint = u"image:" + ImageCopies::sha256Hex(png);
            if (known.contains(fingerprint))
                return Copy{fingerprint, {}};
            // The same picture copied in an earlier run keeps its file, so
            // the history holds it once.
            if (const std::optional<QString> existing = ImageCopies::existingCopy(folder, QStringLiteral("clipboard-"), png))
                return Copy{fingerprint, *existing};
            // A disk that refuses the file does not lose the copy: it is
            // listed, and written once the disk takes it.
            if (!ImageCopies::write(folder, newPath, png))
                return Copy{fingerprint, newPath, png};
            return Copy{fingerprint, newPath, {}};
        },
        [this, completion](std::optional<Copy> copy) {
            m_isReading = false;
            if (!copy || copy->path.isEmpty() || !remember(copy->fingerprint)) {
                completion(std::nullopt);
                return;
            }
            if (!copy->unsaved.isEmpty()) {
                m_unsavedPictures.insert(copy->path, copy->unsaved);
                Q_EMIT unsavedPicturesReported();
            }
            const QString title = L10n::text(QStringLiteral("Clipboard image"), QStringLiteral("Clipboard image"));
            completion(entry(ClipboardItemKind::image, title, copy->path, std::nullopt, copy->path));
        });
}

QSet<QString> ClipboardService::unsavedPictures() const
{
    QSet<QString> paths;
    for (auto each = m_unsavedPictures.cbegin(); each != m_unsavedPictures.cend(); ++each)
        paths.insert(each.key());
    return paths;
}

void ClipboardService::writeUnsavedPictures()
{
    if (m_unsavedPictures.isEmpty() || m_isWritingUnsavedPictures)
        return;
    m_isWritingUnsavedPictures = true;
    m_imageQueue.run(
        this,
        [folder = m_imageFolder, pictures = m_unsavedPictures] {
            QStringList written;
            for (auto each = pictures.cbegin(); each != pictures.cend(); ++each) {
                if (ImageCopies::write(folder, each.key(), each.value()))
                    written.append(each.key());
            }
            return written;
        },
        [this](const QStringList &written) {
            m_isWritingUnsavedPictures = false;
            for (const QString &path : written) {
                // Its entry left the history while the file was written:
                // no record names the file, so it goes.
                if (!m_unsavedPictures.remove(path))
                    m_imageQueue.post([path] { QFile::remove(path); });
            }
            Q_EMIT unsavedPicturesReported();
        });
}

void ClipboardService::forgetUnsavedPicture(const QString &path)
{
    if (m_unsavedPictures.remove(path))
        Q_EMIT unsavedPicturesReported();
}

std::optional<ClipboardCaptureResult> ClipboardService::captureFile(const QString &path)
{
    if (!remember(u"file:" + path))
        return std::nullopt;
    return entry(ClipboardItemKind::file, QFileInfo(path).fileName(), path, std::nullopt, path);
}

std::optional<ClipboardCaptureResult> ClipboardService::captureLink(const QString &link)
{
    if (!remember(u"link:" + link))
        return std::nullopt;
    const QString host = hostAsWritten(link);
    return entry(ClipboardItemKind::link, host.isEmpty() ? link : host, link, link, std::nullopt);
}

std::optional<ClipboardCaptureResult> ClipboardService::captureText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (characterCount(trimmed) < 2)
        return std::nullopt;
    if (!remember(u"text:" + ImageCopies::sha256Hex(trimmed.toUtf8())))
        return std::nullopt;
    qsizetype lineEnd = 0;
    while (lineEnd < trimmed.size() && !isNewline(trimmed.at(lineEnd)))
        ++lineEnd;
    QString title = firstCharacters(trimmed.left(lineEnd), 80);
    if (title.isEmpty())
        title = L10n::text(QStringLiteral("Clipboard text"), QStringLiteral("Clipboard text"));
    return entry(ClipboardItemKind::text, title, trimmed, std::nullopt, std::nullopt);
}

void ClipboardService::captureRecentScreenshotIfNeeded(
    std::function<void(std::optional<ClipboardCaptureResult>)> completion)
{
    m_screenshotService.captureIfNeeded(m_clock.now(), [this, completion = std::move(completion)](
                                                           std::optional<QString> path) {
        if (!completion)
            return;
        if (!path) {
            completion(std::nullopt);
            return;
        }
        completion(entry(ClipboardItemKind::image, L10n::text(QStringLiteral("Screenshot"), QStringLiteral("Screenshot")),
                         *path, std::nullopt, *path));
    });
}
