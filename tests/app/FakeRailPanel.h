#pragma once

#include "app/RailPanelWindow.h"
#include "app/RailWindowController.h"

#include <memory>
#include <vector>

// A rail panel that only records what the controller asks of it.
class FakeRailPanel final : public RailPanelWindow
{
public:
    FakeRailPanel(QString onScreen, QRectF initialFrame) : screen(std::move(onScreen)), currentFrame(initialFrame) {}

    QRectF frame() const override { return currentFrame; }
    void setFrame(const QRectF &frame) override
    {
        currentFrame = frame;
        ++frameChanges;
    }
    void setSizeLimits(const QSizeF &min, const QSizeF &max) override
    {
        minimum = min;
        maximum = max;
    }
    void setIgnoresMouseEvents(bool ignores) override { ignoresMouse = ignores; }
    bool isShown() const override { return shown; }
    void orderFront() override
    {
        shown = true;
        ++orderedFront;
    }
    QString screenName() const override { return screen; }
    void closePanel() override
    {
        closed = true;
        shown = false;
    }

    QString screen;
    QRectF currentFrame;
    QSizeF minimum, maximum;
    bool ignoresMouse = false;
    bool shown = false;
    bool closed = false;
    int frameChanges = 0;
    int orderedFront = 0;
};

// Makes fake panels and keeps every one, closed or not, for inspection.
struct FakeRailPanels
{
    RailWindowController::PanelFactory factory()
    {
        return [this](const ScreenInfo &screen, const QRectF &frame) {
            made.push_back(std::make_unique<FakeRailPanel>(screen.name, frame));
            return made.back().get();
        };
    }
    std::vector<std::unique_ptr<FakeRailPanel>> made;
};
