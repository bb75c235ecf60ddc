#pragma once

#include "platform/PanelWindowSystem.h"

#include <QHash>

// A window system that records what the panels ask of it; the test says
// whether the desktop blends translucent windows.
class FakePanelWindowSystem final : public PanelWindowSystem
{
    Q_OBJECT
public:
    void configureRailPanel(quintptr window) override { ++configured[window]; }
    void setPointerPassThrough(quintptr window, bool passThrough) override { pointerPassThrough[window] = passThrough; }
    bool blendsTranslucency() const override { return m_blends; }
    void setVisibleRegion(quintptr window, const std::optional<QList<QRect>> &rectangles) override
    {
        visibleRegion[window] = rectangles;
        ++visibleRegionChanges;
    }

    void setBlendsTranslucency(bool blends)
    {
        m_blends = blends;
        Q_EMIT translucencyChanged();
    }

    QHash<quintptr, int> configured;
    QHash<quintptr, bool> pointerPassThrough;
    // Absent: never asked; none: the whole window.
    QHash<quintptr, std::optional<QList<QRect>>> visibleRegion;
    int visibleRegionChanges = 0;

private:
    bool m_blends = true;
};
