#pragma once

#include "core/RailEnums.h"
#include "core/RailLayout.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <memory>

class AppState;
class EdgeNotificationCard;
class ExpandedToolStrip;
class FloatingConnector;
class ModuleDetailPanel;
class QVariantAnimation;
class RailTransition;

// The expanded rail at the left or right screen edge: the vertical tool
// strip against the edge, the selected module's detail card beside it,
// following the selected button, a connector between the two, and the
// notification cards of the active alerts, each beside its own module's
// button. Dragging across the rail hides it.
class ExpandedRail : public QWidget
{
    Q_OBJECT
public:
    explicit ExpandedRail(AppState &state, QWidget *parent = nullptr);
    ~ExpandedRail() override;

    // Where everything stands in a panel of the given size, in the panel's
    // coordinates.
    struct Geometry
    {
        RailLayout::SideToolbarLayout layout;
        double width = 0;   // W
        QRectF frame;       // W x P, against the screen edge
        QRectF strip;       // the strip's glass
        QRectF card;        // the detail card
        double selectedY = 0; // centre of the selected button
        QRectF focusCard, calendarCard, prayerCard, reminderCard;
    };
    static Geometry geometry(const AppState &state, const QSizeF &panel);
    // The rail's width: 441 s, and 354 s more while a prayer or reminder
    // alert is set.
    static double railWidth(const AppState &state);
    // Centre of a module's button, from the top of the rail's frame.
    static double buttonCenterY(const AppState &state, const RailLayout::SideToolbarLayout &layout, RailModule module);
    // Whether a drag across the rail that ended with this translation hides it.
    static bool dragHides(QPointF translation);

    ExpandedToolStrip *toolStrip() const { return m_strip; }
    ModuleDetailPanel *detailPanel() const { return m_panel; }
    FloatingConnector *connector() const { return m_connector; }
    EdgeNotificationCard *notificationCard(RailModule module) const;
    // Whether the card of a module's alert is showing (or arriving).
    bool showsNotification(RailModule module) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stateChanged();
    void relayout();
    void followSelection(bool animated);
    bool reduceMotion() const;

    AppState &m_state;
    FloatingConnector *m_connector;
    ModuleDetailPanel *m_panel;
    ExpandedToolStrip *m_strip;
    struct Alert;
    std::vector<std::unique_ptr<Alert>> m_alerts;
    RailModule m_shownModule;
    double m_cardY = 0;          // current centre of the detail card
    double m_connectorY = 0;     // current centre of the connector
    QPointer<QVariantAnimation> m_selectionAnimation;
    // The card and the connector glide to the selected button: the glide,
    // not the layout, places them.
    bool m_gliding = false;
    // The drag across the rail.
    bool m_pressed = false;
    QPointF m_pressPosition;
};
