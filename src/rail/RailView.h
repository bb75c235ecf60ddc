#pragma once

#include "core/RailEnums.h"
#include "theme/TovikColorScheme.h"

#include <optional>

#include <QPointer>
#include <QWidget>

class AppState;
class SystemAppearance;
class DockRail;
class ExpandedRail;
class QVariantAnimation;
class TopDockRail;
class TopExpandedRail;

// The root view of every rail panel. It draws nothing itself: it shows one
// of the rail's four forms for the edge and state, and takes files dragged
// onto the panel from other applications to the File Tray. A form is made
// the first time it is asked for: a rail that starts collapsed at a side
// reaches the screen without the others.
class RailView final : public QWidget
{
    Q_OBJECT
    // The scheme declared to the views inside, read live as the look
    // changes; the name is RailPainting::colorSchemeProperty.
    Q_PROPERTY(int amvoColorScheme READ colorSchemeValue)
public:
    enum class Form { dockRail, topDockRail, expandedRail, topExpandedRail };

    // appearance: the desktop's dark or light preference; none reads light.
    explicit RailView(AppState &state, const SystemAppearance *appearance = nullptr, QWidget *parent = nullptr);

    static Form form(RailEdge edge, bool isExpanded);
    // How far the expanded side rail slides in from beyond the screen edge.
    static double slideDistance(const AppState &state);
    // The scheme the theme or the appearance mode asks for, from their
    // stored names; none when the desktop's appearance decides.
    static std::optional<TovikColorScheme> preferredColorScheme(const QString &themeRaw, const QString &appearanceModeRaw);
    // The scheme the rail is drawn in now.
    TovikColorScheme colorScheme() const;
    int colorSchemeValue() const { return int(colorScheme()); }

    Form shownForm() const { return m_form; }
    // The form's view, made now if it has not been yet.
    QWidget *formWidget(Form form);
    bool isFinderFileTarget() const { return m_isFinderFileTarget; }
    ExpandedRail *expandedRail();
    TopExpandedRail *topExpandedRail();
    // The expanded side rail slides in or out just now.
    bool isSliding() const { return !m_slide.isNull(); }

    // How long expanding and collapsing take: an ease-out, a little longer
    // at the top edge.
    static int expandDurationMilliseconds(RailEdge edge) { return edge == RailEdge::top ? 160 : 150; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void refresh();
    void lookChanged();
    void setFinderFileTarget(bool target);
    void slideExpandedRail(bool in);
    // The form's view if it has been made, else none.
    QWidget *madeFormWidget(Form form) const;

    AppState &m_state;
    const SystemAppearance *m_appearance;
    DockRail *m_dockRail = nullptr;
    TopDockRail *m_topDockRail = nullptr;
    ExpandedRail *m_expandedRail = nullptr;
    TopExpandedRail *m_topExpandedRail = nullptr;
    QPointer<QVariantAnimation> m_slide;
    Form m_form = Form::dockRail;
    bool m_isFinderFileTarget = false;
};
