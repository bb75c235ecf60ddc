#pragma once

#include <QPoint>

class QWidget;
class TovikAnimation;

// The one way views move in and out: a fade combined with a short move, on
// one of the shared motions, or nothing at all when the desktop asks for
// reduced motion.
//
// Neither half ever delays input. An entering widget is in its place and
// takes clicks from the first frame; only its drawing is faded and
// shifted. A leaving widget is gone at once: what fades away is a picture
// of it that lets every click through to what is under it now.
namespace KitTransition {

// Fades widget in while its drawing moves from offset to its place.
// Call after the widget is shown.
void enter(QWidget *widget, QPoint offset, const TovikAnimation &motion, bool reduced);

// Leaves a fading picture of widget where it is now, moving to offset;
// the caller then hides, replaces or deletes the widget straight away.
// Call before the widget changes.
void leave(QWidget *widget, QPoint offset, const TovikAnimation &motion, bool reduced);

// Leaves a fading picture of widget over itself, so that a change of its
// whole look (a new theme) blends in. Call before the look changes.
void crossFade(QWidget *widget, const TovikAnimation &motion, bool reduced);

} // namespace KitTransition
