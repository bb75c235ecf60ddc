#pragma once

#include "ViewWalk.h"

// Checks of the walk that look at what is painted rather than at how the
// widgets are laid out: shadows on their shapes and texts that widgets draw
// by themselves reading against their ground.
namespace PaintChecks {

// Every shadow a widget draws lies centred on its shape (moved only by its
// own offset) within a point, and fades out before the widget's edge would
// cut it.
ViewWalk::Check shadowsOnTheirShapes();
// Every text a widget draws by itself (not a kit text or a field, which the
// walk's own contrast check reads) stands out from the pixels around it by
// at least the ratio, measured on the painted view.
ViewWalk::Check paintedTextContrast(double least = 4.5);

// Where a widget lies over other content (an alert card over the detail
// card), what lies beneath does not show through behind the texts drawn on
// it: over the layer's own plain ground, the view as painted varies from
// that ground by less than the ratio. A translucent layer has to blur or
// veil what it covers, or another text reads through behind its own.
ViewWalk::Check layersHideWhatLiesBeneath(double most = 1.2);

// Every switch, check box and slider that can be used shows its edge
// against the ground around it at no less than the ratio: the first pixels
// of its shape met from either end of its middle row against the pixels
// just outside it.
ViewWalk::Check controlShapeContrast(double least = 3.0);

// The centre of what is painted, each pixel weighed by its alpha.
QPointF alphaCentre(const QImage &image);

} // namespace PaintChecks
