// The File Tray: dropped files, their selection, dragging and sharing.
#include "state/AppState.h"

#include "core/L10n.h"
#include "platform/Clock.h"
#include "platform/FileSharing.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

constexpr qsizetype maximumFileTrayItems = 24;

QString standardizedPath(const QUrl &url)
{
    return QDir::cleanPath(url.toLocalFile());
}

bool exists(const QUrl &url)
{
    return QFileInfo::exists(url.toLocalFile());
}

} // namespace

void AppState::addFileTrayURLs(const QList<QUrl> &urls)
{
    QList<QUrl> present;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QUrl standardized = QUrl::fromLocalFile(standardizedPath(url));
        if (exists(standardized))
            present.append(standardized);
    }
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
    // One at a time, as the files of a drop arrive.
    for (const QUrl &file : std::as_const(files))
        addFileTrayURLs({file});
    return true;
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
    m_ports.fileSharing->shareFiles(urls, [self, unavailable](std::optional<QString> device) {
        if (!self)
            return;
        if (!device) {
            unavailable();
            return;
        }
        // KDE Connect sends to a paired device at once; there is no picker
        // to point the user to, so the line names where the files go.
        self->setFileTrayAirDropStatusMessage(L10n::format(
            QStringLiteral("fileTray.sharingTo"), QStringLiteral("Sending to %@ with KDE Connect"), {*device}));
        self->setFileTrayAirDropStatusTint(StatusTint::success);
    });
}
