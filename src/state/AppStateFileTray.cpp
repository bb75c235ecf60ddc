// The File Tray: dropped files, their selection, dragging and sharing.
#include "state/AppState.h"

#include "platform/Clock.h"

bool AppState::receiveFileTrayDrop(const QList<QUrl> &urls)
{
    QList<FileTrayItem> added;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            added.append(FileTrayItem{QUuid::createUuid(), url, m_clock.now()});
    }
    if (added.isEmpty())
        return false;
    openModule(RailModule::fileTray);
    setFileTrayItems(m_fileTrayItems + added);
    return true;
}

void AppState::addFileTrayURLs(const QList<QUrl> &) {}

void AppState::removeFileTrayItem(const FileTrayItem &) {}

void AppState::toggleFileTraySelection(const FileTrayItem &) {}

QList<QUrl> AppState::fileTrayDragURLs(const FileTrayItem &item) const
{
    return {item.url};
}

void AppState::airDropFileTrayItems() {}
