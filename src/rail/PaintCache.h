#pragma once

#include <QByteArray>
#include <QImage>

#include <functional>

class QPainter;
class QWidget;

// A widget's drawing kept as an image. Something that moves over or under
// a widget (the attention rings beside an alert's card and tile) repaints
// it many times a second without changing it; each such repaint then costs
// a copy of the kept image instead of the glass, shadows, symbols and text
// drawn again.
class PaintCache
{
public:
    // Puts the widget's drawing on the painter, drawing it anew through draw
    // only when look, the widget's size or its pixel ratio changed since the
    // last time. look holds everything else the drawing depends on (texts,
    // colours, scheme, direction).
    void paint(QPainter &painter, const QWidget &widget, const QByteArray &look,
               const std::function<void(QPainter &)> &draw);
    // The next paint draws anew (the font or the style changed).
    void clear();
    // How many times the drawing was made anew.
    int drawings() const { return m_drawings; }

private:
    QImage m_image;
    QByteArray m_look;
    int m_drawings = 0;
};
