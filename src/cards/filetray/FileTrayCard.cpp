/*
 * Builds the tray card and keeps it in step with AppState, which owns the held files, the
 * clipboard history and the share status. User actions go to the state, and its changed() signal
 * runs refresh(), which updates the texts and rebuilds rows only when the shown IDs differ. Drags
 * are judged by whether they carry files, and a drop is handed to the state to accept or refuse. A
 * share that needs a device comes back as a signal with a list and a callback, offered as a menu
 * under the share button.
 */
#include "cards/filetray/FileTrayCard.h"

#include "cards/CardFonts.h"
#include "cards/filetray/ClipboardRow.h"
#include "cards/filetray/FileTrayDropZone.h"
#include "cards/filetray/FileTrayRow.h"
#include "kit/KitText.h"
#include "cards/filetray/TraySectionHeader.h"
#include "core/L10n.h"
#include "rail/EmptyState.h"
#include "rail/FileDrag.h"
#include "rail/ModuleCard.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "kit/KitButton.h"
#include "state/AppState.h"
#include "theme/TovikStyle.h"
#include "rail/DeferredRemoval.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The English text is both the key and the fallback.
QString englishKeyed(const QString &text)
{
    return L10n::text(text, text);
}

// The thin line between the tray and the clipboard.
class Divider final : public QWidget
{
public:
    // The class adds no signals or slots, so it does without Q_OBJECT and the moc include that
    // would need in a .cpp file.
    Divider()
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), RailPainting::withOpacity(TovikStyle::line().resolved(RailPainting::colorScheme(this)),
                                                           0.36));
    }
};

// Made without a parent; the constructor hands the button to a section header.
KitButton *smallButton(const QString &text)
{
    auto *button = new KitButton(KitButton::Kind::secondary, QString(), text);
    QFont font = button->font();
    font.setPixelSize(11);
    button->setFont(font);
    return button;
}

} // namespace

// Members are initialised in the order the header declares them, so each rows widget must stay
// declared ahead of the layout built on it.
FileTrayCard::FileTrayCard(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_dropZone(new FileTrayDropZone)
    , m_share(new KitButton(KitButton::Kind::primary, QString(),
                                    englishKeyed(QStringLiteral("Share with KDE Connect"))))
    , m_trayHeader(new TraySectionHeader(QStringLiteral("Held files"), QStringLiteral("tray")))
    , m_clearAll(smallButton(englishKeyed(QStringLiteral("Clear All"))))
    , m_trayRows(new QWidget)
    , m_trayRowsLayout(new QVBoxLayout(m_trayRows))
    , m_trayEmpty(new EmptyState(QStringLiteral("tray.and.arrow.down"), QStringLiteral("Drop files here"),
                                 QStringLiteral("Hold files temporarily, then drag them back out.")))
    , m_shareStatus(new KitText(QString(), CardFonts::caption(QFont::DemiBold), TovikStyle::secondaryText()))
    , m_clipboardHeader(new TraySectionHeader(L10n::text(QStringLiteral("module.clipboard.title"),
                                                         QStringLiteral("Clipboard")),
                                              QStringLiteral("doc.on.clipboard")))
    , m_clearClipboard(smallButton(englishKeyed(QStringLiteral("Clear"))))
    , m_clipboardRows(new QWidget)
    , m_clipboardRowsLayout(new QVBoxLayout(m_clipboardRows))
    , m_clipboardEmpty(new EmptyState(QStringLiteral("doc.on.clipboard"), QStringLiteral("No captured copies"),
                                      QStringLiteral("Copied links, text, images, and files appear here.")))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Files dropped anywhere on the card, the clipboard half included.
    setAcceptDrops(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new ModuleCard(L10n::text(QStringLiteral("module.fileTray.title"), QStringLiteral("Tray")),
                                QStringLiteral("tray.and.arrow.down"));
    outer->addWidget(card);
    QVBoxLayout *column = card->contentLayout();

    column->addWidget(m_dropZone);
    m_share->setSymbol(QStringLiteral("paperplane.fill"));
    m_share->setToolTip(englishKeyed(QStringLiteral("Share Tray files with KDE Connect")));
    m_share->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The button is disabled whenever the tray is empty, so this is how it looks then.
    m_share->setDisabledOpacity(emptyShareOpacity);
    column->addWidget(m_share);
    m_trayHeader->addAction(m_clearAll);
    column->addWidget(m_trayHeader);
    m_trayRowsLayout->setContentsMargins(0, 0, 0, 0);
    m_trayRowsLayout->setSpacing(8);
    // The rows and the empty state share one place in the column; refresh() shows just one of
    // them.
    column->addWidget(m_trayRows);
    column->addWidget(m_trayEmpty);
    m_shareStatus->setMaxLines(2);
    column->addWidget(m_shareStatus);
    column->addWidget(new Divider);
    m_clipboardHeader->addAction(m_clearClipboard);
    column->addWidget(m_clipboardHeader);
    m_clipboardRowsLayout->setContentsMargins(0, 0, 0, 0);
    m_clipboardRowsLayout->setSpacing(8);
    column->addWidget(m_clipboardRows);
    column->addWidget(m_clipboardEmpty);

    connect(m_share, &QAbstractButton::clicked, this, [this] { m_state.airDropFileTrayItems(); });
    // Sharing may come back with a question: the state sends the devices and a callback, and the
    // menu answers it.
    connect(&m_state, &AppState::fileTrayNeedsSharingDevice, this, &FileTrayCard::offerSharingDevices);
    connect(m_clearAll, &QAbstractButton::clicked, this, &FileTrayCard::clearAll);
    connect(m_clearClipboard, &QAbstractButton::clicked, this, [this] { m_state.clearClipboardHistory(); });
    connect(&m_state, &AppState::changed, this, &FileTrayCard::refresh);
    // No change has been signalled yet, so the first fill is done by hand. Both lists of shown IDs
    // start empty, so items already held get their rows here.
    refresh();
}

QMenu *FileTrayCard::sharingDeviceMenu() const
{
    return m_sharingDeviceMenu;
}

void FileTrayCard::offerSharingDevices(const QList<SharingDevice> &devices, const SharingDeviceChoice &choose)
{
    // One choice at a time: a newer share replaces the menu of an older one.
    // A card out of sight offers nothing; the user has moved on.
    if (!isVisible())
        return;
    // Deleted later, not at once, as the old menu may still be handling an event.
    if (m_sharingDeviceMenu)
        m_sharingDeviceMenu->deleteLater();
    auto *menu = new QMenu(this);
    // Closing deletes the menu, which clears the QPointer, so sharingDeviceMenu() gives null
    // again.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const SharingDevice &device : devices) {
        QAction *action = menu->addAction(device.name);
        const QString id = device.id;
        // The callback and the ID are captured by value: the arguments are references that need
        // not outlive this call, while the user picks later.
        connect(action, &QAction::triggered, this, [choose, id] { choose(id); });
    }
    m_sharingDeviceMenu = menu;
    // Under the button, from its leading edge.
    QPoint corner = m_share->mapToGlobal(QPoint(0, m_share->height()));
    // Lines up the right edges: a button ending at 500 and a menu 180 wide put the menu's left at
    // 320.
    if (isRightToLeft())
        corner = m_share->mapToGlobal(QPoint(m_share->width(), m_share->height())) - QPoint(menu->sizeHint().width(), 0);
    // Returns at once, unlike exec(), so the menu has to live on the heap.
    menu->popup(corner);
}

QList<FileTrayRow *> FileTrayCard::trayRows() const
{
    // Read from the widget's direct children, so there is no second list of rows to keep in step.
    return m_trayRows->findChildren<FileTrayRow *>(QString(), Qt::FindDirectChildrenOnly);
}

QList<ClipboardRow *> FileTrayCard::clipboardRows() const
{
    return m_clipboardRows->findChildren<ClipboardRow *>(QString(), Qt::FindDirectChildrenOnly);
}

void FileTrayCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as a window restored from minimised,
    // and does not count as the card appearing.
    if (!event->spontaneous())
        appear();
}

void FileTrayCard::appear()
{
    m_state.captureRecentScreenshotIfNeeded();
    m_state.dropVanishedFileTrayFiles();
}

void FileTrayCard::clearAll()
{
    // Items and selection are separate state, so both are emptied here instead of leaning on one
    // call to clear the other.
    m_state.setFileTrayItems({});
    m_state.setSelectedFileTrayIDs({});
}

void FileTrayCard::setDropTarget(bool target)
{
    m_isDropTarget = target;
    m_dropZone->setTargeted(target);
}

void FileTrayCard::dragEnterEvent(QDragEnterEvent *event)
{
    // Refusing here leaves the drag to a parent widget, and the drop zone is not lit for something
    // the card cannot hold.
    if (!FileDrag::carriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDropTarget(true);
}

void FileTrayCard::dragMoveEvent(QDragMoveEvent *event)
{
    // Qt asks again on each move, so the test is the same as on entering.
    if (FileDrag::carriesFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FileTrayCard::dragLeaveEvent(QDragLeaveEvent *event)
{
    // Covers a drag that leaves without dropping. A drop sends no leave event, so dropEvent() puts
    // the highlight out itself.
    setDropTarget(false);
    QWidget::dragLeaveEvent(event);
}

void FileTrayCard::dropEvent(QDropEvent *event)
{
    // Put out first, so the highlight goes even if the state refuses the files.
    setDropTarget(false);
    if (m_state.receiveFileTrayDrop(FileDrag::fileUrls(event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Runs on every change of the state, however small, so it must be cheap and give the same result
// when repeated. Rows are the costly part and are kept as long as their IDs match; texts, colours
// and visibility are simply set again.
void FileTrayCard::refresh()
{
    const QList<FileTrayItem> &tray = m_state.fileTrayItems();
    const bool empty = tray.isEmpty();
    m_share->setEnabled(!empty);
    m_clearAll->setEnabled(!empty);
    m_trayHeader->setSubtitle(
        L10n::format(QStringLiteral("tray.itemCount"), QStringLiteral("%d items"), {(long long)tray.size()}));

    // IDs are compared in order, so a mere reordering, from A, B to B, A, rebuilds the rows as
    // well.
    QList<QUuid> trayIDs;
    for (const FileTrayItem &item : tray)
        trayIDs.append(item.id);
    // While a row's files are being dragged the rows stay: the drag's
    // source must outlive it. They are replaced once it has ended.
    if (trayIDs != m_shownTray && !m_state.isDraggingFromRail()) {
        // Recorded only along with a rebuild. When a drag holds the rebuild back, the old list
        // stays, so the next refresh after the drag still sees the difference.
        m_shownTray = trayIDs;
        for (FileTrayRow *row : trayRows())
            DeferredRemoval::remove(row);
        for (const FileTrayItem &item : tray)
            m_trayRowsLayout->addWidget(new FileTrayRow(m_state, item, m_trayRows));
    } else {
        // The selection and the drag's files follow the state.
        for (FileTrayRow *row : trayRows())
            row->refresh();
    }
    // If the tray empties during a drag, the old rows are hidden here but still exist.
    m_trayRows->setVisible(!empty);
    m_trayEmpty->setVisible(empty);

    // A clipboard history that could not be written outweighs what the
    // last share came to.
    const QString unsaved = m_state.unsavedRecordMessage(RailModule::fileTray);
    // The text and the tint below must choose by the same test, or a failure to save could show in
    // a share's colour.
    const QString status = unsaved.isEmpty() ? m_state.fileTrayAirDropStatusMessage() : unsaved;
    m_shareStatus->setText(status);
    // Files on their way are told in the File Tray's own colour.
    const StatusTint shareTint = unsaved.isEmpty() ? m_state.fileTrayAirDropStatusTint() : StatusTint::failure;
    const QColor trayTint = RailModulePresentation::tint(RailModule::fileTray);
    // Success uses one tray colour for both schemes; the other tints bring a light and a dark one.
    m_shareStatus->setColor(shareTint == StatusTint::success
                                ? TovikAdaptiveColor(trayTint, trayTint)
                                : TovikAdaptiveColor(TovikStyle::statusTint(shareTint, TovikColorScheme::light),
                                                     TovikStyle::statusTint(shareTint, TovikColorScheme::dark)));
    // Hidden when there is nothing to say, so it takes no room in the column.
    m_shareStatus->setVisible(!status.isEmpty());

    const QList<ClipboardItem> &copies = m_state.clipboardItems();
    // Counts the whole history, not the rows: 20 copies read as 20 while six are shown.
    m_clipboardHeader->setSubtitle(
        L10n::format(QStringLiteral("clipboard.capturedCount"), QStringLiteral("%d captured"), {(long long)copies.size()}));
    m_clearClipboard->setEnabled(!copies.isEmpty());
    QList<QUuid> copyIDs;
    // Four copies give four IDs, ten give six. Only these are compared, so a change further down
    // the history rebuilds nothing.
    for (qsizetype i = 0; i < std::min<qsizetype>(copies.size(), clipboardRowLimit); ++i)
        copyIDs.append(copies[i].id);
    if (copyIDs != m_shownClipboard) {
        m_shownClipboard = copyIDs;
        // A row's delete button calls the state from inside its own click, and the change it
        // causes may lead back here, so the row must not be destroyed on the spot.
        for (ClipboardRow *row : clipboardRows())
            DeferredRemoval::remove(row);
        // The IDs were taken from the front of the same list, so an index below their count is
        // valid for the copies too.
        for (qsizetype i = 0; i < copyIDs.size(); ++i)
            m_clipboardRowsLayout->addWidget(new ClipboardRow(m_state, copies[i], m_clipboardRows));
    }
    m_clipboardRows->setVisible(!copies.isEmpty());
    m_clipboardEmpty->setVisible(copies.isEmpty());
}
