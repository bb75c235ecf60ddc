#pragma once

#include <QList>
#include <QPointF>
#include <QUrl>
#include <QWidget>

#include <functional>

class QMimeData;

// The press area over a File Tray row: a press released without moving
// more than 3 points is a click; moving further starts a drag of the row's
// files (at most 12) that other applications take as a copy, never a move.
class FileTrayDragSource : public QWidget
{
    Q_OBJECT
public:
    explicit FileTrayDragSource(QWidget *parent = nullptr);

    void setUrls(const QList<QUrl> &urls) { m_urls = urls; }
    const QList<QUrl> &urls() const { return m_urls; }
    std::function<void()> onClick;
    // True as a drag of the files begins, false once it has ended (the drop
    // made or refused). Runs even when the source went during the drag, so
    // it must not capture the source or its row.
    std::function<void(bool inProgress)> onDragInProgress;

    // Runs a drag of the data with its picture; by default a real drag
    // session offering the copy action alone. Tests put a recorder here.
    using Launcher = std::function<void(QMimeData *data, const QPixmap &picture, const QPoint &hotSpot)>;
    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }
    // The real drag session the default launcher runs, from a source widget.
    static void startSystemDrag(QWidget *source, QMimeData *data, const QPixmap &picture, const QPoint &hotSpot);

    static constexpr double dragThreshold = 3.0;
    static constexpr int maximumItems = 12;
    static constexpr int itemSide = 36;
    static constexpr int itemOffset = 3;

    // What a drag carries: the first twelve files as a URI list.
    static QMimeData *dragData(const QList<QUrl> &urls);
    bool didStartDrag() const { return m_didStartDrag; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap dragPicture(int count) const;

    QList<QUrl> m_urls;
    std::optional<QPointF> m_pressPosition;
    bool m_didStartDrag = false;
    Launcher m_launcher;
};
