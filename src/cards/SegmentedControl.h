#pragma once

#include <QList>
#include <QWidget>

// A row of segments, each standing for a whole number, of which at most one
// is chosen. A value that no segment stands for leaves none chosen; clicking
// a segment chooses it and reports its value.
class SegmentedControl : public QWidget
{
    Q_OBJECT
public:
    struct Segment
    {
        QString title;
        int value = 0;
    };

    explicit SegmentedControl(QList<Segment> segments, QWidget *parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);
    // The chosen segment's index, or -1.
    int chosenIndex() const;
    const QList<Segment> &segments() const { return m_segments; }
    // The area of a segment, in this widget's coordinates.
    QRect segmentRect(int index) const;

    QSize sizeHint() const override { return QSize(112, 24); }

Q_SIGNALS:
    // A segment was clicked; value() already holds its value.
    void valueChosen(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QList<Segment> m_segments;
    int m_value = 0;
};
