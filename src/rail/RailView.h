#pragma once

#include "core/RailEnums.h"

#include <QWidget>

class AppState;
class DockRail;
class TopDockRail;

// The root view of every rail panel. It draws nothing itself: it shows one
// of the rail's four forms for the edge and state, and takes files dragged
// onto the panel from other applications to the File Tray.
class RailView final : public QWidget
{
    Q_OBJECT
public:
    enum class Form { dockRail, topDockRail, expandedRail, topExpandedRail };

    explicit RailView(AppState &state, QWidget *parent = nullptr);

    static Form form(RailEdge edge, bool isExpanded);
    // How far the expanded side rail slides in from beyond the screen edge.
    static double slideDistance(const AppState &state);

    Form shownForm() const { return m_form; }
    QWidget *formWidget(Form form) const;
    bool isFinderFileTarget() const { return m_isFinderFileTarget; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void refresh();
    void setFinderFileTarget(bool target);

    AppState &m_state;
    DockRail *m_dockRail;
    TopDockRail *m_topDockRail;
    // The expanded forms are placeholders until the expanded rails exist.
    QWidget *m_expandedRail;
    QWidget *m_topExpandedRail;
    Form m_form = Form::dockRail;
    bool m_isFinderFileTarget = false;
};
