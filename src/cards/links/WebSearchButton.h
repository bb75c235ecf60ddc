#pragma once

#include <QAbstractButton>

// The Links card's search button: "search" with a magnifying glass on the
// theme's search colour, dimmed while there is nothing to search.
class WebSearchButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit WebSearchButton(QWidget *parent = nullptr);

    // The fill and the label colour under the current theme.
    static QColor tint();
    static QColor foreground();

    static constexpr double disabledOpacity = 0.58;
    QSize sizeHint() const override { return QSize(120, 36); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
