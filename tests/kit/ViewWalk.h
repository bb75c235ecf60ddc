#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class AppState;
enum class RailModule;

// A walk over every visible widget of a view as it is painted: the view is
// rendered once over a backdrop, and each check looks at one widget at a
// time, with the rendered pixels at hand, and reports what it finds wrong.
// Checks are plain functions, so new rules (texts that must shrink before
// they are cut, untranslated words) join the same walk.
class ViewWalk
{
public:
    using Check = std::function<void(ViewWalk &walk, QWidget *widget, QStringList &faults)>;

    ViewWalk(QWidget &root, const QColor &backdrop);

    QWidget &root() const { return m_root; }
    // The view as painted.
    const QImage &image() const { return m_image; }
    // The view painted again, only in a part of it, after change() has run
    // and before undo() does (a text made clear, to see what lies behind).
    QImage renderAgain(const QRect &area, const std::function<void()> &change, const std::function<void()> &undo);
    // The widgets that show: visible, not empty, not scrolled or clipped
    // out of sight by the widgets they lie in. In painting order.
    const QList<QWidget *> &visibleWidgets() const { return m_visible; }
    // The part of a widget that shows, in the view's coordinates.
    QRect shownFrame(const QWidget *widget) const;
    // Where a widget lies, in the view's coordinates.
    QRect frame(const QWidget *widget) const;
    // A name for a widget in a fault: its path of object names or classes,
    // and its text.
    static QString describe(const QWidget *widget);
    // Lets a view just built finish its queued layout and its images
    // decoded off the GUI thread before it is walked.
    static void settle();
    // A module's card as the rail's detail panel holds it: the card's width,
    // as high as its content asks, shown and settled. None for a module
    // without a card.
    static std::unique_ptr<QWidget> laidOutCard(RailModule module, AppState &state);

    QStringList run(const QList<Check> &checks);

private:
    QImage render(const QRect &area);
    void collect(QWidget *widget, const QRect &clip);

    QWidget &m_root;
    QColor m_backdrop;
    QImage m_image;
    QList<QWidget *> m_visible;
    QHash<const QWidget *, QRect> m_shown;
};

namespace ViewChecks {

// Every visible text reads against the pixels painted behind it at no less
// than the ratio.
ViewWalk::Check textContrast(double least = 4.5);
// No visible widget reaches outside its parent.
ViewWalk::Check insideParent();
// No visible widget covers a visible sibling.
ViewWalk::Check apartFromSiblings();

// A one-line text that shrinks before it is cut, by how much: found by
// object name (a name ending in "." stands for every name it starts) or by
// class name. An invalid base font stands for the widget's own text font
// (a KitText's or a KitButton's); a widget that paints its text by itself
// names the font it starts from.
struct ShrinkingText
{
    QString name;
    double factor;
    QFont base = QFont(QString());
};

// A text drawn cut (ending in an ellipsis) was first made as small as it
// may be: a KitText or KitButton down to its own minimum scale, and a text
// named in the list down to the list's factor.
ViewWalk::Check shrinksBeforeCut(QList<ShrinkingText> shrinking);
// A text drawn cut ends in its ellipsis where it reads to: on the right of
// a left-to-right text and on the left of a right-to-left one, whatever the
// window's direction.
ViewWalk::Check ellipsisAtTextEnd();
// A text drawn cut in a row of widgets leaves no free room in that row: the
// room an empty cell or spacer keeps could have held the rest of it.
ViewWalk::Check cutOnlyWhenItsRowIsFull();
// The ink of every line of text lies inside the widget that draws it, so
// no mark above or below the letters is cut (the hamza over an Arabic alef
// stands above a Latin face's ascent).
ViewWalk::Check wholeLinesInside();

// A text the view gives room for: found by object name (a name ending in
// "." stands for every name it starts) or class name, and, where a widget
// draws several texts, by the size of the one meant (0 for all of them).
struct WholeText
{
    QString name;
    double size = 0;
};

// The texts in the list are drawn whole: no ellipsis, and no part of them
// cut off by the painter's clip.
ViewWalk::Check wholeTexts(QList<WholeText> whole);
// No text runs past the clip it is drawn under: a text cut there shows no
// ellipsis, and a mark cut there reads as another letter (a "j" as an
// "i").
ViewWalk::Check textsInsideTheirClip();
// The ink of a widget's texts lies under no sibling: a line whose marks
// reach into the widget below is hidden or crossed by it.
ViewWalk::Check inkClearOfSiblings();
// Inside a scroll area that does not scroll sideways, no widget reaches
// past the area's sides: what lies there is never seen.
ViewWalk::Check withinUnscrolledWidth();
// Texts of one kind, found by object name or class name as above, and
// by the size they start from (0 for all): in every widget of that name
// in the view, or each widget alone where it draws a set of its own (the
// initials of one meeting's guests), they come out at one size. A painted
// count or sign without letters (the "+2" of an overflow circle) keeps a
// size of its own.
struct AlikeText
{
    QString name;
    double size = 0;
    bool eachWidgetAlone = false;
};
ViewWalk::Check shrinksAlike(QList<AlikeText> alike);

// The kit's controls (labelled buttons, fields, pickers) a walk shows, in
// painting order, with their heights.
struct ControlHeight
{
    QString name;
    QString className;
    int height;
};
QList<ControlHeight> controlHeights(const ViewWalk &walk);
// The controls of a view stand as tall as those of the same view built in
// another language: the two lists are of one view, so its controls come in
// the same order.
QStringList controlsAsTallAs(const QList<ControlHeight> &view, const QList<ControlHeight> &twin);

} // namespace ViewChecks
