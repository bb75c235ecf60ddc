#pragma once

#include "ToolStrip.h"

// The horizontal tool strip of the expanded top rail: the module buttons,
// a divider and the controls in one centred row.
class TopExpandedToolStrip final : public ToolStrip
{
    Q_OBJECT
public:
    explicit TopExpandedToolStrip(AppState &state, QWidget *parent = nullptr);

    static constexpr double controlSide = 30;
    static constexpr double gap = 10;
    static constexpr double rowInset = 4;
    static constexpr double sideInset = 14;
    // The row's width without the side insets.
    static double contentWidth(int buttonCount, int controlCount, double scale);
    // Where the divider stands.
    QRectF dividerRect() const;

protected:
    QRectF buttonRect(int index, int count) const override;
    QList<QRectF> controlRects(int controlCount, int buttonCount) const override;
    TovikGlassShadow glassShadow() const override { return {0.045, 9, 0, 3}; }
    std::optional<double> itemHeight() const override { return std::nullopt; }
    std::optional<double> itemSpacing() const override { return std::nullopt; }
    double settingsSymbolSize() const override { return 14; }
    void paintEvent(QPaintEvent *event) override;

private:
    double rowStart(int buttonCount, int controlCount) const;
    QRectF leftToRightDividerRect() const;
    QRectF mirrored(const QRectF &rect) const;
    int controlCount() const;
};
