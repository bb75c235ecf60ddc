#pragma once

#include "platform/SharingDevice.h"

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>

class AppState;
class KitText;
class ClipboardRow;
class EmptyState;
class FileTrayDropZone;
class FileTrayRow;
class QMenu;
class QVBoxLayout;
class KitButton;
class TraySectionHeader;

// The File Tray module's card: files dropped anywhere on it are held as
// rows that can be selected, removed, shared and dragged out again; below
// them the six newest clipboard entries, each to open, copy back or delete.
class FileTrayCard : public QWidget
{
    Q_OBJECT
public:
    explicit FileTrayCard(AppState &state, QWidget *parent = nullptr);

    // Picks up a screenshot just saved; runs each time the card comes on
    // screen.
    void appear();
    void clearAll();

    bool isDropTarget() const { return m_isDropTarget; }
    FileTrayDropZone *dropZone() const { return m_dropZone; }
    KitButton *shareButton() const { return m_share; }
    TraySectionHeader *trayHeader() const { return m_trayHeader; }
    KitButton *clearAllButton() const { return m_clearAll; }
    QList<FileTrayRow *> trayRows() const;
    EmptyState *trayEmptyState() const { return m_trayEmpty; }
    KitText *shareStatus() const { return m_shareStatus; }
    TraySectionHeader *clipboardHeader() const { return m_clipboardHeader; }
    KitButton *clearClipboardButton() const { return m_clearClipboard; }
    QList<ClipboardRow *> clipboardRows() const;
    EmptyState *clipboardEmptyState() const { return m_clipboardEmpty; }
    // The devices offered when sharing reaches more than one; none when
    // no choice is open.
    QMenu *sharingDeviceMenu() const;

    static constexpr int clipboardRowLimit = 6;
    static constexpr double emptyShareOpacity = 0.46;

protected:
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void refresh();
    void setDropTarget(bool target);
    void offerSharingDevices(const QList<SharingDevice> &devices,
                             const std::function<void(const QString &deviceID)> &choose);

    AppState &m_state;
    FileTrayDropZone *m_dropZone;
    KitButton *m_share;
    TraySectionHeader *m_trayHeader;
    KitButton *m_clearAll;
    QWidget *m_trayRows;
    QVBoxLayout *m_trayRowsLayout;
    EmptyState *m_trayEmpty;
    KitText *m_shareStatus;
    TraySectionHeader *m_clipboardHeader;
    KitButton *m_clearClipboard;
    QWidget *m_clipboardRows;
    QVBoxLayout *m_clipboardRowsLayout;
    EmptyState *m_clipboardEmpty;
    QList<QUuid> m_shownTray;
    QList<QUuid> m_shownClipboard;
    QPointer<QMenu> m_sharingDeviceMenu;
    bool m_isDropTarget = false;
};
