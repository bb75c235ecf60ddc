#pragma once

// The soft shadow under a glass surface: black at the opacity, blurred by
// the radius, moved by (x, y). No shadow when opacity or radius is 0.
struct TovikGlassShadow
{
    double opacity = 0;
    double radius = 0;
    double x = 0;
    double y = 0;

    bool isVisible() const { return opacity > 0 && radius > 0; }

    friend bool operator==(const TovikGlassShadow &, const TovikGlassShadow &) = default;
};
