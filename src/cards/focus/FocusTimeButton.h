#pragma once

#include <QAbstractButton>

// The remaining time in the middle of the focus ring: a large figure that
// shrinks to fit its width, and a click that starts editing the length.
class FocusTimeButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit FocusTimeButton(QWidget *parent = nullptr);

    // The figure's font when nothing must shrink.
    static QFont figureFont();
    static constexpr double minimumScale = 0.72;
    static constexpr int width = 142;

    // The font the current text is drawn in.
    QFont fittedFont() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
