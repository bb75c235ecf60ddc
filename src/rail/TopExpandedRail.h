#pragma once

#include "core/RailEnums.h"

#include <QPointer>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <optional>

class AppState;
class EdgeNotificationCard;
class QVariantAnimation;
class ModuleDetailPanel;
class RailTransition;
class TopExpandedToolStrip;

// The expanded rail at the top screen edge: the horizontal tool strip
// across the panel, and below it the selected module's detail card,
// centred, with the card of the first active alert beside it. Dragging
// upwards hides the rail.
class TopExpandedRail : public QWidget
{
    Q_OBJECT
public:
    explicit TopExpandedRail(AppState &state, QWidget *parent = nullptr);
    ~TopExpandedRail() override;

    // The alert whose card shows beside the detail card: calendar, prayer,
    // reminder, focus, the first that is set.
    static std::optional<RailModule> expandedNotification(const AppState &state);

    struct Geometry
    {
        QRectF strip; // the strip's glass
        QRectF card;
        QRectF notification; // empty without an alert
    };
    static Geometry geometry(const AppState &state, const QSizeF &panel);
    static bool dragHides(QPointF translation);

    TopExpandedToolStrip *toolStrip() const { return m_strip; }
    ModuleDetailPanel *detailPanel() const { return m_panel; }
    // The card showing beside the detail card, if any.
    EdgeNotificationCard *shownNotification() const;

    static constexpr double rowGap = 14;
    static constexpr double alertGap = 12;
    // Expanding at the top edge takes 0.16 s.
    static constexpr int expandDurationMilliseconds = 160;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stateChanged();
    void relayout();

    AppState &m_state;
    TopExpandedToolStrip *m_strip;
    ModuleDetailPanel *m_panel;
    struct Alert;
    std::vector<std::unique_ptr<Alert>> m_alerts;
    RailModule m_shownModule;
    bool m_pressed = false;
    QPointF m_pressPosition;
    // The card's arrival while it runs.
    QPointer<QVariantAnimation> m_arrival;
};
