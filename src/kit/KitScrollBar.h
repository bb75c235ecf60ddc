#pragma once

#include <QScrollBar>

class QAbstractScrollArea;

// The scroll bar of every scroll area in the program: a thin rounded thumb
// in the look's text tone over a track that is barely there, with no
// arrows; it grows a little wider while the pointer is over it. Its own
// style keeps where it paints the thumb and where a click finds it the
// same.
class KitScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit KitScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

    // Gives an area both its bars in this look; its policies stay.
    static void install(QAbstractScrollArea *area);

    // How thick the bar is across: the room it takes beside the area.
    static constexpr int thickness = 10;
};
