#include "RailTargetScreens.h"

#include "platform/DesktopCoordinates.h"

QList<ScreenInfo> RailTargetScreens::choose(RailDisplayMode mode, const QList<ScreenInfo> &screens,
                                            const QPointF &pointer)
{
    if (screens.isEmpty())
        return {};
    switch (mode) {
    case RailDisplayMode::primary: return {screens.first()};
    case RailDisplayMode::secondary:
        // Two displays without identity count as the same display.
        for (const ScreenInfo &screen : screens) {
            if (screen.name != screens.first().name)
                return {screen};
        }
        return {screens.first()};
    case RailDisplayMode::activeDisplay: return {containing(screens, pointer).value_or(screens.first())};
    case RailDisplayMode::allDisplays: return screens;
    }
    return {screens.first()};
}

std::optional<ScreenInfo> RailTargetScreens::containing(const QList<ScreenInfo> &screens, const QPointF &point)
{
    for (const ScreenInfo &screen : screens) {
        if (holdsPoint(screen.frame, point))
            return screen;
    }
    return std::nullopt;
}

std::optional<ScreenInfo> RailTargetScreens::named(const QList<ScreenInfo> &screens, const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    for (const ScreenInfo &screen : screens) {
        if (screen.name == name)
            return screen;
    }
    return std::nullopt;
}
