/*
 * Turns a left press on the widget into either a click or an outgoing copy drag of its URLs. The
 * press stores its position, the first move beyond the threshold hands the data and a composed
 * picture to the launcher, and the release calls onClick if no drag began. The stored position and
 * the started flag link the three handlers, so a move or release without a stored press neither
 * drags nor clicks.
 */
#include "cards/filetray/FileTrayDragSource.h"

#include "cards/filetray/FileFactsCache.h"
#include "cards/filetray/FileTrayIcon.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

FileTrayDragSource::FileTrayDragSource(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_launcher = [this](QMimeData *carried, const QPixmap &picture, const QPoint &hotSpot) {
        startSystemDrag(this, carried, picture, hotSpot);
    };
}

void FileTrayDragSource::startSystemDrag(QWidget *source, QMimeData *data, const QPixmap &picture,
                                         const QPoint &hotSpot)
{
    // The drag object takes ownership of data, and Qt disposes of the drag itself once it has
    // ended, so neither is deleted here.
    auto *drag = new QDrag(source);
    drag->setMimeData(data);
    drag->setPixmap(picture);
    drag->setHotSpot(hotSpot);
    // Other applications may copy the files, never move them away.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

QMimeData *FileTrayDragSource::dragData(const QList<QUrl> &urls)
{
    auto *carried = new QMimeData;
    carried->setUrls(urls.mid(0, maximumItems));
    return carried;
}

void FileTrayDragSource::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressPosition = event->position();
    m_didStartDrag = false;
    event->accept();
}

void FileTrayDragSource::mouseMoveEvent(QMouseEvent *event)
{
    if (m_didStartDrag || m_urls.isEmpty() || !m_pressPosition || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF travel = event->position() - *m_pressPosition;
    // The straight-line distance counts: a travel of (3, 0) still waits, while (3, 1) is about
    // 3.16 and starts the drag.
    if (std::hypot(travel.x(), travel.y()) <= dragThreshold)
        return;
    // Set before the launcher runs, because a system drag runs its own event loop and a move
    // delivered there must not start a second drag.
    m_didStartDrag = true;
    const int count = int(std::min<qsizetype>(m_urls.size(), maximumItems));
    const QPixmap picture = dragPicture(count);
    // A local copy, since the widget may be deleted while the launcher runs; nothing after that
    // call reads a member.
    const std::function<void(bool)> inProgress = onDragInProgress;
    if (inProgress)
        inProgress(true);
    m_launcher(dragData(m_urls), picture, QPoint(itemSide / 2, itemSide / 2));
    if (inProgress)
        inProgress(false);
}

void FileTrayDragSource::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_didStartDrag && m_pressPosition && onClick)
        onClick();
    m_pressPosition.reset();
    m_didStartDrag = false;
    event->accept();
}

QPixmap FileTrayDragSource::dragPicture(int count) const
{
    // The files' icons fanned out, each 3 points right of and below the one
    // before.
    const qreal ratio = devicePixelRatioF();
    // Three files need 36 + 3 * 2 = 42 points a side, twelve need 69. The count is at least 1, as
    // an empty list never reaches the launcher.
    const int side = itemSide + itemOffset * (count - 1);
    QPixmap picture(QSize(side, side) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Painted from last to first, so the first file's icon lies on top, under the hot spot at (18,
    // 18).
    for (int i = count - 1; i >= 0; --i) {
        // The types the tray's tiles already learnt; nothing is looked at
        // while the drag starts.
        const std::optional<FileFacts> facts = FileFactsCache::shared().request(m_urls[i].toLocalFile());
        const QImage icon = FileTrayIcon::typeIcon(facts ? &*facts : nullptr, itemSide, ratio);
        painter.drawImage(QRectF(itemOffset * i, itemOffset * i, itemSide, itemSide), icon);
    }
    return picture;
}
