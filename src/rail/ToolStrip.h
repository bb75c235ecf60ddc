#pragma once

#include "PaintCache.h"
#include "core/RailEnums.h"
#include "theme/TovikGlassShadow.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppState;
class QVariantAnimation;
class SelectionBubble;
class ToolStripButton;
class ToolStripControl;

// What the vertical and the horizontal tool strip share: one button per
// visible module in rail order, the selection bubble, the Minimize All Apps
// (while switched on), Refresh and Settings controls, and the glass they
// lie on. The strips only place these; the buttons do the rest.
//
// The widget is larger than the glass by overhang on every side, so rings
// and shadows have room; hosts place it with that margin.
class ToolStrip : public QWidget
{
    Q_OBJECT
public:
    ~ToolStrip() override;

    static constexpr int overhang = 24;

    // The buttons in their place order.
    QList<ToolStripButton *> buttons() const;
    ToolStripButton *button(RailModule module) const { return m_buttons.value(module); }
    // Absent while the user has it switched off.
    ToolStripControl *minimizeAllAppsControl() const;
    ToolStripControl *refreshControl() const { return m_refresh; }
    ToolStripControl *settingsControl() const { return m_settings; }
    SelectionBubble *selectionBubble() const { return m_bubble; }
    // The glass, in the widget's coordinates.
    QRectF glassRect() const;

    // Refresh: every refreshable module starts its own refresh, in this
    // order, without waiting; each skips itself when hidden.
    static void refreshModules(AppState &state);

protected:
    ToolStrip(AppState &state, Qt::Orientation axis, QWidget *parent);

    AppState &state() const { return m_state; }
    // Where the button at index of count stands, and the controls.
    virtual QRectF buttonRect(int index, int count) const = 0;
    virtual QList<QRectF> controlRects(int controlCount, int buttonCount) const = 0;
    virtual TovikGlassShadow glassShadow() const = 0;
    // The side strip's item height and spacing; none in the top strip.
    virtual std::optional<double> itemHeight() const = 0;
    virtual std::optional<double> itemSpacing() const = 0;
    virtual double settingsSymbolSize() const = 0;

    // Builds the buttons and controls and places everything; subclasses call
    // it once constructed and whenever their metrics change.
    void rebuild(bool animated);
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void stateChanged();
    void placeButtons(bool animated);
    void placeBubble(bool animated);
    void restack();
    QRectF targetRect(RailModule module) const;

    AppState &m_state;
    Qt::Orientation m_axis;
    QHash<RailModule, ToolStripButton *> m_buttons;
    QList<RailModule> m_order;
    SelectionBubble *m_bubble;
    ToolStripControl *m_minimize;
    ToolStripControl *m_refresh;
    ToolStripControl *m_settings;
    QPointer<QVariantAnimation> m_moveAnimation;
    QPointer<QVariantAnimation> m_bubbleAnimation;
    std::optional<RailModule> m_bubbleModule;
    bool m_built = false;
    bool m_rebuilding = false;
    PaintCache m_glassDrawing;
};
