#pragma once

class QFont;

// The measures the kit's controls take from their font: the one place that
// decides how tall a field's or a button's line of text is, so a control
// is as tall in every language.
namespace KitMetrics {

// The height given to one line of a control's text: that of the lowest of
// the font's faces. The Arabic face's ascent and descent make room for
// stacked marks few labels carry, near twice a Latin line; taken as they
// are, every Arabic field and button would stand a third taller than its
// English twin.
double lineHeight(const QFont &font);

} // namespace KitMetrics
