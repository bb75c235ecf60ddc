#pragma once

#include "theme/TovikColorScheme.h"

#include <QMarginsF>
#include <QRectF>

class QFont;
class QLineEdit;
class QPainter;
class QWidget;

// What the kit's input fields share: their ground, their outline (seen in
// both looks), their font and their text colours.
namespace KitField {

constexpr double cornerRadius = 9;
constexpr double outlineWidth = 1;
// The chevron of a field that opens a list or a calendar, at its trailing
// end, and the room between it and the text.
constexpr double chevronSide = 12;
constexpr double chevronGap = 8;
QMarginsF padding();
QFont font();
// A field's height in the kit's font, which a field of larger text keeps
// too, so the fields of a card stand as tall as one another.
int height();

// Sets the text of a field's own editor (a date or a time field's) in from
// the field's edge as far as a text field's is.
void insetText(QLineEdit *editor);

// The field's rounded ground and outline; a focused field's outline takes
// the accent.
void paintGround(QPainter &painter, const QRectF &bounds, TovikColorScheme scheme, bool focused, bool enabled);

// Gives a field the text, selection and placeholder colours of the look it
// lies in, over a clear base (the field paints its own ground). Cheap when
// nothing changed.
void syncColours(QWidget *field);

} // namespace KitField
