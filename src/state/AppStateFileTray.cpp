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
#include <cerrno>
#include <linux/magic.h>
#include <optional>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace {

constexpr qsizetype maximumFileTrayItems = 24;
// A drop of more addresses is looked at from its end, where the files that
// would be kept are, and no further: dropping a whole folder's contents
// costs no more than this many checks.
constexpr qsizetype maximumDropAddressesChecked = 256;

// The path a local file address names, as the bytes on disk. A file
// manager sends a name that is no UTF-8 percent-encoded byte by byte; a
// QString path would turn those bytes into others and lose the file.
QByteArray pathBytes(const QUrl &url)
{
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

// The path without "." and ".." steps or doubled separators.
QByteArray cleanPath(const QByteArray &path)
{
    QByteArrayList kept;
    for (const QByteArray &step : path.split('/')) {
        if (step.isEmpty() || step == ".")
            continue;
        if (step == "..") {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept.append(step);
    }
    return '/' + kept.join('/');
}

QString standardizedPath(const QUrl &url)
{
    // Compared, never opened: the bytes ride along as Latin-1.
    return QString::fromLatin1(cleanPath(pathBytes(url)));
}

// The address the tray keeps and hands out in a drag (a "text/uri-list"
// line): a name that is no UTF-8 keeps its bytes percent-encoded, so the
// application it is dragged to opens the same file.
QUrl addressOf(const QByteArray &path)
{
    const QString text = QString::fromUtf8(path);
    if (text.toUtf8() == path)
        return QUrl::fromLocalFile(text);
    return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
}

// Why a dropped address is not held.
enum class NotHeld {
    gone,            // nothing there (any more)
    notFileOrFolder, // a pipe, a device or a socket
    systemFile,      // made up by the kernel as it is read (/proc, /sys)
    unreachable,     // there, but the folders on the way deny a look
    unnamable,       // its address would not lead back to it
};

// Kernel file systems whose files are written as they are read: a copy
// dragged from the tray would be another process's view, or a secret of
// Amvo's own (/proc/self/environ), never a stored document.
bool isKernelFileSystem(const QByteArray &path)
{
    struct statfs info;
    if (::statfs(path.constData(), &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC:
    case PSTOREFS_MAGIC:
        return true;
    default:
        return false;
    }
}

// What the tray holds: files and folders that are stored (a link is taken
// for what it leads to). Never a pipe, a device or a socket: another
// application opening one from a drag could wait for ever or read without
// end.
std::optional<NotHeld> whyNotHeld(const QByteArray &path)
{
    struct stat info;
    if (::stat(path.constData(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? NotHeld::gone : NotHeld::unreachable;
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        return NotHeld::notFileOrFolder;
    if (isKernelFileSystem(path))
        return NotHeld::systemFile;
    return std::nullopt;
}

bool exists(const QUrl &url)
{
    struct stat info;
    return ::stat(pathBytes(url).constData(), &info) == 0;
}

bool isHoldable(const QUrl &url)
{
    return !whyNotHeld(pathBytes(url));
}

struct DropLook
{
    QList<QUrl> held;
    QList<std::pair<QByteArray, NotHeld>> notHeld; // the name, why
};

// The local files among the addresses, standardised, that may be held,
// and why the others may not; from the end of the list, at most the
// tray's size of them. Reads the file system.
DropLook lookAtDrop(QList<QUrl> urls)
{
    DropLook look;
    for (qsizetype n = urls.size() - 1; n >= 0 && look.held.size() < maximumFileTrayItems; --n) {
        if (!urls[n].isLocalFile())
            continue;
        const QByteArray path = cleanPath(pathBytes(urls[n]));
        const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
        std::optional<NotHeld> why = whyNotHeld(path);
        const QUrl address = addressOf(path);
        if (!why && pathBytes(address) != path)
            why = NotHeld::unnamable;
        if (why)
            look.notHeld.prepend({name, *why});
        else
            look.held.prepend(address);
    }
    return look;
}

// A file's name as a status line can show it: bytes that are no UTF-8 and
// control characters (a line break in a name) become U+FFFD.
QString shownName(const QByteArray &name)
{
    QString text = QString::fromUtf8(name);
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    }
    return text;
}

QString notHeldPhrase(const QString &name, NotHeld why)
{
    switch (why) {
    case NotHeld::gone:
        return L10n::format(QStringLiteral("fileTray.notHeld.gone"), QStringLiteral("%@ no longer exists"), {name});
    case NotHeld::notFileOrFolder:
        return L10n::format(QStringLiteral("fileTray.notHeld.notFile"), QStringLiteral("%@ is not a file or a folder"),
                            {name});
    case NotHeld::systemFile:
        return L10n::format(QStringLiteral("fileTray.notHeld.systemFile"),
                            QStringLiteral("%@ is a system file, not a stored one"), {name});
    case NotHeld::unreachable:
        return L10n::format(QStringLiteral("fileTray.notHeld.unreachable"), QStringLiteral("%@ cannot be reached"), {name});
    case NotHeld::unnamable:
        return L10n::format(QStringLiteral("fileTray.notHeld.unnamable"),
                            QStringLiteral("%@ has a name that cannot be handed on"), {name});
    }
    return name;
}

// One line for what a drop did not hold: the first few by name and why,
// the rest counted.
QString notHeldMessage(const QList<std::pair<QByteArray, NotHeld>> &notHeld)
{
    constexpr qsizetype named = 4;
    QStringList phrases;
    for (qsizetype n = 0; n < std::min(named, notHeld.size()); ++n)
        phrases.append(notHeldPhrase(shownName(notHeld[n].first), notHeld[n].second));
    if (notHeld.size() > named)
        phrases.append(L10n::plural(QStringLiteral("fileTray.notHeldMore"), notHeld.size() - named,
                                    QStringLiteral("%d more"), QStringLiteral("%d more")));
    return L10n::format(QStringLiteral("fileTray.notHeld"), QStringLiteral("Not held: %@."),
                        {phrases.join(L10n::text(QStringLiteral("fileTray.notHeldSeparator"), QStringLiteral("; ")))});
}

} // namespace

void AppState::addFileTrayURLs(const QList<QUrl> &urls)
{
    const DropLook look = lookAtDrop(urls);
    insertFileTrayURLs(look.held);
    tellFileTrayNotHeld(look.notHeld.isEmpty() ? QString() : notHeldMessage(look.notHeld));
}

void AppState::tellFileTrayNotHeld(const QString &message)
{
    // The tray's status line says what the last drop left out; a drop that
    // held everything clears what an earlier one said.
    if (message.isEmpty() && m_fileTrayAirDropStatusMessage.isEmpty())
        return;
    setFileTrayAirDropStatusMessage(message);
    setFileTrayAirDropStatusTint(message.isEmpty() ? StatusTint::secondary : StatusTint::failure);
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
    auto *watcher = new QFutureWatcher<DropLook>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        const DropLook look = watcher->result();
        insertFileTrayURLs(look.held);
        // Said in the language of the moment the answer comes.
        tellFileTrayNotHeld(look.notHeld.isEmpty() ? QString() : notHeldMessage(look.notHeld));
    });
    watcher->setFuture(QtConcurrent::run(&WorkerPool::shared(), &lookAtDrop, files));
    return true;
}

void AppState::dropVanishedFileTrayFiles()
{
    QList<std::pair<QUuid, QUrl>> held;
    for (const FileTrayItem &item : std::as_const(m_fileTrayItems))
        held.append({item.id, item.url});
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
        for (const auto &[id, url] : held) {
            if (!isHoldable(url))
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
