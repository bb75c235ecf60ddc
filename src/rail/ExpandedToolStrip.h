#pragma once

#include "ToolStrip.h"
#include "core/RailLayout.h"

// The vertical tool strip of the expanded side rail: the module buttons
// from the top, the controls at the bottom, sized by the side rail's layout.
class ExpandedToolStrip final : public ToolStrip
{
    Q_OBJECT
public:
    ExpandedToolStrip(AppState &state, const RailLayout::SideToolbarLayout &layout, QWidget *parent = nullptr);

    const RailLayout::SideToolbarLayout &layout() const { return m_layout; }
    void setLayout(const RailLayout::SideToolbarLayout &layout);

    static constexpr QSizeF controlSize{40, 26};
    static constexpr double controlGap = 8;
    // The control column's height for a number of controls.
    static double controlsHeight(int controlCount);

protected:
    QRectF buttonRect(int index, int count) const override;
    QList<QRectF> controlRects(int controlCount, int buttonCount) const override;
    TovikGlassShadow glassShadow() const override { return {0.12, 16, 0, 8}; }
    std::optional<double> itemHeight() const override { return m_layout.iconHeight; }
    std::optional<double> itemSpacing() const override { return m_layout.spacing; }
    double settingsSymbolSize() const override { return 15; }

private:
    RailLayout::SideToolbarLayout m_layout;
};
