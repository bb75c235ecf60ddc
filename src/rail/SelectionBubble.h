#pragma once

#include <QColor>
#include <QWidget>

// The glass bubble behind the selected module's button. The strip moves it
// from button to button; it takes no pointer input.
class SelectionBubble : public QWidget
{
    Q_OBJECT
public:
    explicit SelectionBubble(QWidget *parent = nullptr);

    void setTint(const QColor &tint);
    const QColor &tint() const { return m_tint; }
    // For its arrival: drawn at this scale about its centre and opacity.
    void setAppearance(double scale, double opacity);
    double opacity() const { return m_opacity; }

    static constexpr double cornerRadius = 18;
    // Room around the bubble for its shadow; the strip frames the widget
    // this much larger than the button.
    static constexpr int margin = 12;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_tint;
    double m_scale = 1;
    double m_opacity = 1;
};
