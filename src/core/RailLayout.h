#pragma once

// The rail's shared geometry, in points: one process-wide scale factor s
// and the size computations that both the rail views and the panels use,
// so a panel is always exactly as large as the view it hosts.
namespace RailLayout {

struct SideToolbarLayout
{
    double panelHeight = 0;
    double height = 0;
    double iconHeight = 0;
    double spacing = 0;
    double controlsHeight = 0;
    double padding = 16;
    double controlGap = 8;
};

// 1.0 standard, 1.25 large. The first read takes "railSize" from the
// user's settings; AppState keeps it current from then on.
double scaleFactor();
void setScaleFactor(double factor);
// Forget the factor, so the next read starts from the settings again.
void resetScaleFactor();

double topToolbarContentWidth(int visibleModuleCount, bool showsMinimizeAllAppsButton);
double expandedDockHeight(int visibleModuleCount, bool showsMinimizeAllAppsButton);
SideToolbarLayout sideToolbarLayout(double availableHeight, int visibleModuleCount, bool showsMinimizeAllAppsButton);

// Derived lengths that several views and the panel geometry share.
double collapsedThickness();   // max(18 s, 14)
double moduleButtonHeight();   // 42 s
double moduleButtonGap();      // 8 s
double expandedSideWidth();    // 441 s
double alertWidening();        // 354 s
double cardWidth();            // 318 s

} // namespace RailLayout
