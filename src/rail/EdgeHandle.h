#pragma once

#include "core/RailEnums.h"

#include <QPointF>
#include <QWidget>

class AppState;

// The grip of the collapsed rail: a glass capsule at the screen edge with a
// chevron pointing to where the rail opens. Files dragged over it open the
// File Tray; files dropped on it go there. Hidden by the user, it draws
// nothing but keeps its size and behaviour.
class EdgeHandle final : public QWidget
{
    Q_OBJECT
public:
    explicit EdgeHandle(AppState &state, QWidget *parent = nullptr);

    // The capsule's size at the current rail scale: a side handle keeps its
    // length of 96 at every size, only its thickness grows.
    static QSizeF handleSize(RailEdge edge);

    struct Symbol
    {
        QString name;
        double pointSize = 8;
        bool inFileTrayTint = false; // otherwise the primary icon colour
        QPointF offset;              // towards the screen's interior
        bool operator==(const Symbol &) const = default;
    };
    static Symbol symbol(RailEdge edge, bool fileDropTarget);

    bool isFileDropTarget() const { return m_isFileDropTarget; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setFileDropTarget(bool target);

    AppState &m_state;
    bool m_isFileDropTarget = false;
    bool m_handleShown = true;
};
