#pragma once

#include <QWidget>

// The agenda's timeline beside one row: a dot on a vertical line that
// leaves out its upper part on the first row and its lower part on the
// last, so the rows of a day hang on one line.
class TimelineMarker : public QWidget
{
    Q_OBJECT
public:
    TimelineMarker(bool isFirst, bool isLast, QWidget *parent = nullptr);

    bool isFirst() const { return m_isFirst; }
    bool isLast() const { return m_isLast; }
    static constexpr double dotCentre = 20.5;

    QSize sizeHint() const override { return QSize(28, 40); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_isFirst;
    bool m_isLast;
};
