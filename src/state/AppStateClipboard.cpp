// Clipboard history and screenshots.
#include "state/AppState.h"

#include "core/FileSystem.h"
#include "core/L10n.h"
#include "core/WorkerPool.h"
#include "platform/Clipboard.h"
#include "base/Clock.h"
#include "platform/UrlOpener.h"
#include "services/ClipboardService.h"
#include "services/ImageDecoding.h"

#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QtConcurrent>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

bool capturedOn(const ClipboardItem &item, const QDate &day)
{
    return item.dateAdded.toLocalTime().date() == day;
}

bool isAllowedLimit(int limit)
{
    const auto &options = AppState::clipboardHistoryLimitOptions;
    return std::find(options.begin(), options.end(), limit) != options.end();
}

// The file an image entry keeps its picture in.
QString imagePath(const ClipboardItem &item)
{
    return item.filePath.value_or(item.value);
}

// Whether a written clipboard record still has an entry that names the
// file (the same picture copied again reuses its file).
bool recordNames(const QJsonValue &written, const QString &path)
{
    const QJsonArray entries = written.toArray();
    return std::any_of(entries.cbegin(), entries.cend(), [&path](const QJsonValue &entry) {
        const QJsonObject object = entry.toObject();
        return object.value(u"filePath").toString() == path || object.value(u"value").toString() == path;
    });
}

} // namespace

void AppState::setClipboardHistoryLimit(int value)
{
    assign(m_clipboardHistoryLimit, value);
    if (!isAllowedLimit(value)) {
        setClipboardHistoryLimit(40);
        return;
    }
    writeSetting(QStringLiteral("clipboardHistoryLimit"), m_clipboardHistoryLimit);
    trimClipboardHistoryToLimit();
}

void AppState::setClipboardAnimationEnabled(bool value)
{
    assign(m_clipboardAnimationEnabled, value);
    writeSetting(QStringLiteral("clipboardAnimationEnabled"), value);
    if (!value) {
        m_clipboardPulseResetWorkItem.cancel();
        setClipboardPulseActive(false);
    }
}

void AppState::addClipboardCaptureResult(const ClipboardCaptureResult &result)
{
    QList<ClipboardItem> items = m_clipboardItems;
    items.removeIf([&](const ClipboardItem &item) {
        return item.kind == result.item.kind && item.value == result.item.value;
    });
    items.prepend(result.item);
    setClipboardItems(items);
    trimClipboardHistoryToLimit();
    if (result.item.kind == ClipboardItemKind::image)
        cleanupOlderClipboardImages();
    showClipboardPulse();
    // A capture comes with every copy: its records are written by the
    // store's writer, in order, while the rail goes on.
    persistRecords();
}

void AppState::trimClipboardHistoryToLimit()
{
    const qsizetype limit = std::max(m_clipboardHistoryLimit, 0);
    if (m_clipboardItems.size() <= limit)
        return;
    const QList<ClipboardItem> dropped = m_clipboardItems.sliced(limit);
    setClipboardItems(m_clipboardItems.first(limit));
    m_store.saveListInBackground(LocalStore::Key::clipboardItems, m_clipboardItems);
    for (const ClipboardItem &item : dropped)
        deleteLocalClipboardImageFile(item);
}

void AppState::cleanupOlderClipboardImages()
{
    const QDate today = m_clock.now().toLocalTime().date();
    int olderImagesKept = 0;
    QList<ClipboardItem> kept;
    QList<ClipboardItem> removed;
    for (const ClipboardItem &item : std::as_const(m_clipboardItems)) {
        if (item.kind != ClipboardItemKind::image || capturedOn(item, today)) {
            kept.append(item);
        } else if (olderImagesKept < m_clipboardHistoryLimit) {
            ++olderImagesKept;
            kept.append(item);
        } else {
            removed.append(item);
        }
    }
    if (removed.isEmpty())
        return;
    setClipboardItems(kept);
    m_store.saveListInBackground(LocalStore::Key::clipboardItems, m_clipboardItems);
    for (const ClipboardItem &item : removed)
        deleteLocalClipboardImageFile(item);
}

// Only a file inside the clipboard image folder is ever removed. Records
// can name any path (copied in from older versions, or edited), so the
// folder part is resolved as the kernel would resolve it ("..", links to
// other folders) before it is compared; a link inside the folder is removed
// itself, never its target. The removal runs on the store's writer once the
// record that no longer names the file is on disk: while that record cannot
// be written, the file on disk still names the picture and it stays.
// Callers hand the record over first.
void AppState::deleteLocalClipboardImageFile(const ClipboardItem &item)
{
    if (item.kind != ClipboardItemKind::image)
        return;
    const QString path = imagePath(item);
    if (m_clipboardService)
        m_clipboardService->forgetUnsavedPicture(path);
    const qsizetype slash = path.lastIndexOf(u'/');
    if (!path.startsWith(u'/') || slash < 0)
        return;
    const QString name = path.mid(slash + 1);
    if (name.isEmpty() || name == u"." || name == u"..")
        return;
    const QString parentPath = slash == 0 ? QStringLiteral("/") : path.left(slash);
    const QString folderPath = m_store.directory() + u"/Clipboard";
    const auto remove = [path, parentPath, folderPath, name](const QJsonValue &written) {
        if (recordNames(written, path))
            return;
        const QString parent = QFileInfo(parentPath).canonicalFilePath();
        const QString folder = QFileInfo(folderPath).canonicalFilePath();
        if (parent.isEmpty() || folder.isEmpty() || (parent != folder && !parent.startsWith(folder + u'/')))
            return;
        const QString target = parent + u'/' + name;
        const QFileInfo file(target);
        if (file.isSymLink() || file.isFile())
            QFile::remove(target);
    };
    m_store.runAfterSaved(LocalStore::Key::clipboardItems, remove);
}

void AppState::showClipboardPulse()
{
    if (!m_clipboardAnimationEnabled)
        return;
    setClipboardPulse(m_clipboardPulse + 1);
    setClipboardPulseActive(true);
    QPointer<AppState> self(this);
    m_clipboardPulseResetWorkItem = m_clock.after(std::chrono::milliseconds(qint64(clipboardPulseDuration * 1000)),
                                                  [self] {
                                                      if (self)
                                                          self->setClipboardPulseActive(false);
                                                  });
}

// MARK: History actions

void AppState::copyClipboardItem(const ClipboardItem &item)
{
    Clipboard &clipboard = *m_ports.clipboard;
    const int before = clipboard.changeCount();
    // Any copy back replaces an image copy still being decoded.
    ++m_copyImageGeneration;
    switch (item.kind) {
    case ClipboardItemKind::link:
    case ClipboardItemKind::text:
        clipboard.setText(item.value);
        break;
    case ClipboardItemKind::image:
        copyImage(imagePath(item));
        break;
    case ClipboardItemKind::file:
        copyFile(imagePath(item));
        break;
    }
    // Our own copy is not new content for the history.
    if (clipboard.changeCount() != before)
        clipboardService().setLastChangeCount(clipboard.changeCount());
}

// The file is read and decoded on Amvo's workers, no larger than the
// clipboard rows show a picture of and within the decoding cap; the
// picture lands on the clipboard only while nothing newer was copied.
void AppState::copyImage(const QString &path)
{
    struct Decoded
    {
        QImage image;
        QByteArray pngBytes;
    };
    const quint64 generation = m_copyImageGeneration;
    const int changeCount = m_ports.clipboard->changeCount();
    const bool isPNG = QFileInfo(path).suffix().toLower() == u"png";
    auto *watcher = new QFutureWatcher<Decoded>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, changeCount] {
        watcher->deleteLater();
        Clipboard &clipboard = *m_ports.clipboard;
        if (generation != m_copyImageGeneration || clipboard.changeCount() != changeCount)
            return;
        const Decoded decoded = watcher->result();
        if (decoded.image.isNull()) {
            showClipboardFailure(
                L10n::text(QStringLiteral("This image could not be copied."), QStringLiteral("This image could not be copied.")));
            return;
        }
        clipboard.setImage(decoded.image, decoded.pngBytes);
        clipboardService().setLastChangeCount(clipboard.changeCount());
    });
    watcher->setFuture(QtConcurrent::run(&WorkerPool::shared(), [path, isPNG] {
        const FileSystem::ReadResult read = FileSystem::readRegularFile(path, qint64(ClipboardItem::largeImageBytes));
        if (!read.ok())
            return Decoded{};
        QImage image = ImageDecoding::decode(read.bytes);
        if (image.isNull())
            return Decoded{};
        return Decoded{std::move(image), isPNG ? read.bytes : QByteArray()};
    }));
}

void AppState::showClipboardFailure(const QString &message)
{
    // The File Tray card's one status line, under the tray and above the
    // clipboard rows, tells what the last action on the card came to.
    setFileTrayAirDropStatusMessage(message);
    setFileTrayAirDropStatusTint(StatusTint::failure);
}

void AppState::showClipboardTextTooLong()
{
    showClipboardFailure(L10n::format(QStringLiteral("clipboard.textTooLong"),
                                      QStringLiteral("Copied text over %d KB is not kept."),
                                      {(long long)(ClipboardContent::textByteLimit / 1024)}));
}

void AppState::copyFile(const QString &path)
{
    m_ports.clipboard->setFiles({QUrl::fromLocalFile(path)});
}

void AppState::openClipboardItem(const ClipboardItem &item)
{
    switch (item.kind) {
    case ClipboardItemKind::image:
    case ClipboardItemKind::file:
        if (m_ports.urlOpener)
            m_ports.urlOpener->open(QUrl::fromLocalFile(item.value));
        break;
    case ClipboardItemKind::link: {
        const QUrl url(item.value, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && (scheme == u"http" || scheme == u"https") && m_ports.urlOpener)
            m_ports.urlOpener->open(url);
        break;
    }
    case ClipboardItemKind::text:
        m_ports.clipboard->setText(item.value);
        break;
    }
}

void AppState::deleteClipboardItem(const ClipboardItem &shown)
{
    // A copy: the caller's item may belong to a row that the publish
    // rebuilds.
    const ClipboardItem item = shown;
    QList<ClipboardItem> items = m_clipboardItems;
    items.removeIf([&](const ClipboardItem &entry) { return entry.id == item.id; });
    setClipboardItems(items);
    persist();
    deleteLocalClipboardImageFile(item);
}

void AppState::clearClipboardHistory()
{
    const QList<ClipboardItem> taken = m_clipboardItems;
    setClipboardItems({});
    persist();
    for (const ClipboardItem &item : taken)
        deleteLocalClipboardImageFile(item);
}

void AppState::captureRecentScreenshotIfNeeded()
{
    QPointer<AppState> self(this);
    clipboardService().captureRecentScreenshotIfNeeded([self](std::optional<ClipboardCaptureResult> result) {
        if (self && result)
            self->addClipboardCaptureResult(*result);
    });
}
