// Clipboard history and screenshots.
#include "state/AppState.h"

#include "platform/Clock.h"
#include "services/ClipboardService.h"

#include <QFile>

using namespace std::chrono_literals;

namespace {

bool capturedOn(const ClipboardItem &item, const QDate &day)
{
    return item.dateAdded.toLocalTime().date() == day;
}

} // namespace

void AppState::addClipboardCaptureResult(const ClipboardCaptureResult &result)
{
    QList<ClipboardItem> items = m_clipboardItems;
    items.removeIf([&](const ClipboardItem &item) {
        return item.kind == result.item.kind && item.value == result.item.value;
    });
    items.prepend(result.item);
    setClipboardItems(items);
    trimClipboardHistoryToLimit();
    showClipboardPulse();
    persist();
}

void AppState::trimClipboardHistoryToLimit()
{
    if (m_clipboardItems.size() <= m_clipboardHistoryLimit)
        return;
    QList<ClipboardItem> kept = m_clipboardItems.first(m_clipboardHistoryLimit);
    for (const ClipboardItem &dropped : m_clipboardItems.sliced(m_clipboardHistoryLimit)) {
        if (dropped.kind == ClipboardItemKind::image && dropped.filePath)
            QFile::remove(*dropped.filePath);
    }
    setClipboardItems(kept);
    m_store.saveList(LocalStore::Key::clipboardItems, m_clipboardItems);
}

void AppState::cleanupOlderClipboardImages()
{
    const QDate today = m_clock.now().toLocalTime().date();
    int olderImagesKept = 0;
    bool removedAny = false;
    QList<ClipboardItem> kept;
    for (const ClipboardItem &item : std::as_const(m_clipboardItems)) {
        if (item.kind != ClipboardItemKind::image || capturedOn(item, today)) {
            kept.append(item);
            continue;
        }
        if (olderImagesKept < m_clipboardHistoryLimit) {
            ++olderImagesKept;
            kept.append(item);
            continue;
        }
        if (item.filePath)
            QFile::remove(*item.filePath);
        removedAny = true;
    }
    if (!removedAny)
        return;
    setClipboardItems(kept);
    m_store.saveList(LocalStore::Key::clipboardItems, m_clipboardItems);
}

void AppState::showClipboardPulse()
{
    if (!m_clipboardAnimationEnabled)
        return;
    setClipboardPulse(m_clipboardPulse + 1);
    setClipboardPulseActive(true);
    notifyChromeNeedsLayout();
    m_clipboardPulseResetWorkItem = m_clock.after(std::chrono::milliseconds(qint64(clipboardPulseDuration * 1000)),
                                                  [this] { setClipboardPulseActive(false); });
}

void AppState::copyClipboardItem(const ClipboardItem &) {}

void AppState::openClipboardItem(const ClipboardItem &) {}

void AppState::deleteClipboardItem(const ClipboardItem &) {}

void AppState::clearClipboardHistory() {}

void AppState::captureRecentScreenshotIfNeeded() {}
