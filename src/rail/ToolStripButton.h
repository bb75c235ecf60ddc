#pragma once

#include "core/ActiveReminderAlert.h"
#include "core/CalendarEvent.h"
#include "core/RailEnums.h"
#include "base/ScheduledWork.h"

#include <QDateTime>
#include <QEasingCurve>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppState;
class EdgeNotificationRings;
class FileDropBubble;
class QVariantAnimation;

// One module button of an expanded tool strip. It selects its module when
// clicked or after the pointer rests on it briefly, reorders the rail when
// long-pressed and dragged, takes files for the File Tray, and shows the
// module's symbol, a count badge on the File Tray and a pulse with rings
// while its module has something to say.
class ToolStripButton : public QWidget
{
    Q_OBJECT
public:
    // Vertical buttons stand in a side strip and are given their height and
    // spacing; horizontal ones stand in the top strip.
    ToolStripButton(AppState &state, RailModule module, Qt::Orientation layoutAxis,
                    std::optional<double> verticalItemHeight, std::optional<double> verticalItemSpacing,
                    QWidget *parent = nullptr);
    ~ToolStripButton() override;

    RailModule module() const { return m_module; }
    Qt::Orientation layoutAxis() const { return m_layoutAxis; }
    void setVerticalItemMetrics(std::optional<double> height, std::optional<double> spacing);

    static constexpr double width = 54;
    // The button's height: the side strip's item height, else 42 s.
    double itemHeight() const;

    bool isSelected() const;
    bool isPulsing() const { return m_isPulsing; }
    bool showsPersistentPulse() const;
    bool showsPulseRings() const;
    bool isFileDropTarget() const { return m_isFileDropTarget; }
    std::optional<int> reorderStartIndex() const { return m_reorderStartIndex; }
    bool hasPendingHoverSelect() const { return m_hoverWorkItem.isPending(); }
    std::optional<QString> badgeText() const;
    EdgeNotificationRings *rings() const;
    // The File Tray's drop bubble; none on other buttons.
    FileDropBubble *dropBubble() const;
    // The icon's pose: 0 at rest, 1 turned and moved for the pulse.
    double pulsePose() const { return m_pulsePose; }

    // The File Tray badge for a number of held files and copies.
    static std::optional<QString> badgeText(int count);
    // How far the pointer travels per place while reordering: the pitch of
    // the buttons along the strip.
    static double reorderStep(Qt::Orientation axis, std::optional<double> itemHeight,
                              std::optional<double> itemSpacing, double scale);
    // The place a module dragged from start lands on after travelling
    // translation, within count places.
    static int reorderTarget(int startIndex, double translation, double step, int count);

    static constexpr std::chrono::milliseconds hoverSelectDelay{80};
    static constexpr std::chrono::milliseconds longPressDuration{280};
    static constexpr double longPressSlop = 10;
    static constexpr std::chrono::milliseconds clipboardPulseDuration{650};

Q_SIGNALS:
    // The pulse rings came or went.
    void pulseRingsChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void stateChanged();
    void tap();
    void cancelHoverSelect();
    void dragChanged(QPointF translation);
    void endReorder();
    void setFileDropTarget(bool target);
    void showClipboardIconPulse();
    void startAlertPulse();
    void stopAlertPulse();
    void setPulsing(bool pulsing);
    void animatePose(QList<double> keyframes, int milliseconds, QEasingCurve curve);
    // Runs or stops the alert pulse's frames after what can be seen of it.
    void followAlertPulse();
    void placeRings();
    void refreshRings();
    bool reduceMotion() const;

    AppState &m_state;
    RailModule m_module;
    Qt::Orientation m_layoutAxis;
    std::optional<double> m_verticalItemHeight;
    std::optional<double> m_verticalItemSpacing;

    bool m_isPulsing = false;
    double m_pulsePose = 0;
    QPointer<QVariantAnimation> m_poseAnimation;
    // The alert pulse: on from its start until its stop, swinging only
    // while the button shows.
    bool m_alertPulse = false;
    QDateTime m_alertPulseStart;
    ScheduledWork m_alertPulseFrames;
    ScheduledWork m_hoverWorkItem;
    ScheduledWork m_clipboardPulseResetWorkItem;
    bool m_isFileDropTarget = false;
    std::optional<int> m_reorderStartIndex;

    // The press that may become a reorder drag.
    bool m_pressing = false;
    QPointF m_pressPosition;
    ScheduledWork m_longPressWork;
    bool m_longPressSucceeded = false;
    bool m_dragging = false;

    // The values the pulses follow, as last seen.
    bool m_hasSeenState = false;
    int m_lastClipboardPulse = 0;
    bool m_lastClipboardAnimationEnabled = true;
    bool m_lastPomodoroAlertVisible = false;
    std::optional<CalendarEvent> m_lastCalendarAlert;
    std::optional<ActiveReminderAlert> m_lastReminderAlert;

    // Siblings, not children: the parent may delete them first.
    QPointer<EdgeNotificationRings> m_rings;
    QPointer<FileDropBubble> m_dropBubble;

    // What of the state the button drew last: the strip under a button
    // repaints with it, so a change that alters neither repaints nothing.
    struct PaintedState
    {
        bool selected = false;
        std::optional<QString> badge;
        friend bool operator==(const PaintedState &, const PaintedState &) = default;
    };
    std::optional<PaintedState> m_paintedState;
};
