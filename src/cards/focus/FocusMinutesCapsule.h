#pragma once

#include <QAbstractButton>
#include <QColor>

// The focus length between minus and plus ("25 min"): a click starts
// editing it in the ring.
class FocusMinutesCapsule : public QAbstractButton
{
    Q_OBJECT
public:
    explicit FocusMinutesCapsule(QWidget *parent = nullptr);

    void setTint(const QColor &tint);
    QSize sizeHint() const override { return QSize(76, 30); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_tint;
};
