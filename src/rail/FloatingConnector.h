#pragma once

#include "core/RailEnums.h"

#include <QPainterPath>
#include <QWidget>

// The small bridge between the selected module's button and the detail
// card of the expanded side rail: a dot beside the strip and a short line
// in the module's tint. Decoration only; it takes no pointer input.
class FloatingConnector : public QWidget
{
    Q_OBJECT
public:
    explicit FloatingConnector(QWidget *parent = nullptr);

    // The module whose tint it takes, the vertical centre of its button and
    // the edge the rail stands at; the frame is the rail's width.
    void setPlacement(RailModule module, double y, RailEdge edge);
    RailModule module() const { return m_module; }
    double y() const { return m_y; }

    // Horizontal positions in a rail of width railWidth at scale s.
    static double startX(RailEdge edge, double railWidth, double scale);
    static double endX(RailEdge edge, double railWidth, double scale);
    static double connectorWidth(RailEdge edge, double railWidth, double scale);
    static double midX(RailEdge edge, double railWidth, double scale);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Shapes
    {
        QPainterPath line;
        QPainterPath dot;
    };
    Shapes shapes() const;
    // What the paint covers: the line, the dot and their glow.
    QRect paintedArea() const;

    RailModule m_module = RailModule::today;
    double m_y = 0;
    RailEdge m_edge = RailEdge::right;
};
