// The File Tray: dropped files, their selection, dragging and sharing.
#include "state/AppState.h"

#include "core/L10n.h"
#include "core/WorkerPool.h"
#include "base/Clock.h"
#include "platform/FileSharing.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent>

#include <algorithm>

namespace {

constexpr qsizetype maximumFileTrayItems = 24;
// A drop of more addresses is looked at from its end, where the files that
// would be kept are, and no further: dropping a whole folder's contents
// costs no more than this many checks.
constexpr qsizetype maximumDropAddressesChecked = 256;

QString standardizedPath(const QUrl &url)
{
    return QDir::cleanPath(url.toLocalFile());
}

bool exists(const QUrl &url)
{
    return QFileInfo::exists(url.toLocalFile());
}

// What the tray holds: files and folders that exist (a link is taken for
// what it leads to). Never a pipe, a device or a socket: another
// application opening one from a drag could wait for ever or read without
// end.
bool isHoldable(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && (info.isFile() || info.isDir());
}

// The local files among the addresses, standardised, that may be held;
// from the end of the list, at most the tray's size of them. Reads the file
// system.
QList<QUrl> holdableFiles(QList<QUrl> urls)
{
    QList<QUrl> held;
    for (qsizetype n = urls.size() - 1; n >= 0 && held.size() < maximumFileTrayItems; --n) {
        if (!urls[n].isLocalFile())
            continue;
        const QString path = standardizedPath(urls[n]);
        if (isHoldable(path))
            held.prepend(QUrl::fromLocalFile(path));
    }
    return held;
}

} // namespace

void AppState::addFileTrayURLs(const QList<QUrl> &urls)
{
    insertFileTrayURLs(holdableFiles(urls));
}

void AppState::insertFileTrayURLs(const QList<QUrl> &present)
{
    if (present.isEmpty())
        return;
    QList<FileTrayItem> items = m_fileTrayItems;
    for (const QUrl &url : std::as_const(present)) {
        const QString path = standardizedPath(url);
        items.removeIf([&](const FileTrayItem &item) { return standardizedPath(item.url) == path; });
        items.prepend(FileTrayItem{QUuid::createUuid(), url, m_clock.now()});
    }
    if (items.size() > maximumFileTrayItems)
        items.resize(maximumFileTrayItems);
    setFileTrayItems(items);
    QSet<QUuid> selection;
    for (const FileTrayItem &item : std::as_const(m_fileTrayItems)) {
        if (m_selectedFileTrayIDs.contains(item.id))
            selection.insert(item.id);
    }
    setSelectedFileTrayIDs(selection);
}

bool AppState::receiveFileTrayDrop(const QList<QUrl> &urls)
{
    QList<QUrl> files;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files.append(url);
    }
    if (files.isEmpty())
        return false;
    openModule(RailModule::fileTray);
    if (files.size() > maximumDropAddressesChecked)
        files = files.last(maximumDropAddressesChecked);
    // The files are looked at on Amvo's workers and arrive together: the
    // tray's rows are built once per drop.
    auto *watcher = new QFutureWatcher<QList<QUrl>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        insertFileTrayURLs(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(&WorkerPool::shared(), &holdableFiles, files));
    return true;
}

void AppState::dropVanishedFileTrayFiles()
{
    QList<std::pair<QUuid, QString>> held;
    for (const FileTrayItem &item : std::as_const(m_fileTrayItems))
        held.append({item.id, item.url.toLocalFile()});
    if (held.isEmpty())
        return;
    auto *watcher = new QFutureWatcher<QSet<QUuid>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QSet<QUuid> gone = watcher->result();
        if (gone.isEmpty())
            return;
        QList<FileTrayItem> items = m_fileTrayItems;
        if (items.removeIf([&](const FileTrayItem &item) { return gone.contains(item.id); }) == 0)
            return;
        setFileTrayItems(items);
        setSelectedFileTrayIDs(m_selectedFileTrayIDs - gone);
    });
    watcher->setFuture(QtConcurrent::run(&WorkerPool::shared(), [held] {
        QSet<QUuid> gone;
        for (const auto &[id, path] : held) {
            if (!isHoldable(path))
                gone.insert(id);
        }
        return gone;
    }));
}

void AppState::removeFileTrayItem(const FileTrayItem &shown)
{
    // A copy: the caller's item may belong to a row that the publish
    // rebuilds.
    const FileTrayItem item = shown;
    QList<FileTrayItem> items = m_fileTrayItems;
    items.removeIf([&](const FileTrayItem &entry) { return entry.id == item.id; });
    setFileTrayItems(items);
    QSet<QUuid> selection = m_selectedFileTrayIDs;
    selection.remove(item.id);
    setSelectedFileTrayIDs(selection);
}

void AppState::toggleFileTraySelection(const FileTrayItem &item)
{
    QSet<QUuid> selection = m_selectedFileTrayIDs;
    if (!selection.remove(item.id))
        selection.insert(item.id);
    setSelectedFileTrayIDs(selection);
}

QList<QUrl> AppState::fileTrayDragURLs(const FileTrayItem &item) const
{
    if (m_selectedFileTrayIDs.contains(item.id)) {
        QList<QUrl> selected;
        for (const FileTrayItem &entry : m_fileTrayItems) {
            if (m_selectedFileTrayIDs.contains(entry.id))
                selected.append(entry.url);
        }
        if (!selected.isEmpty())
            return selected;
    }
    return {item.url};
}

void AppState::airDropFileTrayItems()
{
    // Whatever an earlier press still waits for no longer counts.
    const quint64 generation = ++m_fileShareGeneration;
    QList<QUrl> urls;
    for (const FileTrayItem &item : std::as_const(m_fileTrayItems)) {
        if (m_selectedFileTrayIDs.contains(item.id))
            urls.append(item.url);
    }
    if (urls.isEmpty()) {
        for (const FileTrayItem &item : std::as_const(m_fileTrayItems))
            urls.append(item.url);
    }
    urls.removeIf([](const QUrl &url) { return !exists(url); });
    if (urls.isEmpty()) {
        setFileTrayAirDropStatusMessage(L10n::text(QStringLiteral("Drop files first"), QStringLiteral("Drop files first")));
        setFileTrayAirDropStatusTint(StatusTint::failure);
        return;
    }
    const auto unavailable = [this] {
        setFileTrayAirDropStatusMessage(
            L10n::text(QStringLiteral("AirDrop is not available"), QStringLiteral("KDE Connect is not available")));
        setFileTrayAirDropStatusTint(StatusTint::failure);
    };
    if (!m_ports.fileSharing) {
        unavailable();
        return;
    }
    QPointer<AppState> self(this);
    m_ports.fileSharing->devices([self, generation, urls, unavailable](QList<SharingDevice> devices) {
        // A newer share, or the state gone: this answer is nobody's.
        if (!self || generation != self->m_fileShareGeneration)
            return;
        if (devices.isEmpty()) {
            unavailable();
            return;
        }
        if (devices.size() == 1) {
            self->shareFileTrayFiles(generation, devices.first(), urls);
            return;
        }
        Q_EMIT self->fileTrayNeedsSharingDevice(devices, [self, generation, urls, devices](const QString &deviceID) {
            if (!self || generation != self->m_fileShareGeneration)
                return;
            for (const SharingDevice &device : devices) {
                if (device.id == deviceID) {
                    self->shareFileTrayFiles(generation, device, urls);
                    return;
                }
            }
        });
    });
}

void AppState::shareFileTrayFiles(quint64 generation, const SharingDevice &device, const QList<QUrl> &files)
{
    QPointer<AppState> self(this);
    m_ports.fileSharing->shareFiles(device.id, files, [self, generation, device](bool taken) {
        if (!self || generation != self->m_fileShareGeneration)
            return;
        if (!taken) {
            self->setFileTrayAirDropStatusMessage(
                L10n::format(QStringLiteral("fileTray.sharingFailed"),
                             QStringLiteral("KDE Connect could not send the files to %@."), {device.name}));
            self->setFileTrayAirDropStatusTint(StatusTint::failure);
            return;
        }
        // The service took the files and sends them on its own; the line
        // names where they go.
        self->setFileTrayAirDropStatusMessage(L10n::format(
            QStringLiteral("fileTray.sharingTo"), QStringLiteral("Sending to %@ with KDE Connect"), {device.name}));
        self->setFileTrayAirDropStatusTint(StatusTint::success);
    });
}
