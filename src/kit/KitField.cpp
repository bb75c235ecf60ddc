#include "KitField.h"

#include "KitMetrics.h"
#include "KitPalette.h"

#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"
#include "theme/TovikTheme.h"

#include <QFont>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace KitField {

QMarginsF padding()
{
    return QMarginsF(10, 6, 10, 6);
}

QFont font()
{
    return RailPainting::font(13, QFont::Medium);
}

int height()
{
    return int(std::ceil(KitMetrics::lineHeight(font()) + padding().top() + padding().bottom()));
}

void insetText(QLineEdit *editor)
{
    const QMargins margins(int(padding().left()), 0, 0, 0);
    if (editor->textMargins() != margins)
        editor->setTextMargins(margins);
}

void paintGround(QPainter &painter, const QRectF &bounds, TovikColorScheme scheme, bool focused, bool enabled)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!enabled)
        painter.setOpacity(0.55);
    const double inset = outlineWidth / 2;
    const QPainterPath shape = RailPainting::roundedRect(bounds.adjusted(inset, inset, -inset, -inset), cornerRadius);
    const bool dark = scheme == TovikColorScheme::dark;
    // A field sinks into its card: darker than it in the dark look, a clear
    // white in the light one, outlined either way so its edge shows.
    painter.fillPath(shape, dark ? QColor(0, 0, 0, 70) : QColor(255, 255, 255, 215));
    const QColor outline = focused ? RailPainting::withOpacity(TovikThemes::accent(), 0.8)
                                   : (dark ? QColor(255, 255, 255, 50) : QColor(0, 0, 0, 52));
    painter.strokePath(shape, QPen(outline, outlineWidth));
    painter.restore();
}

void syncColours(QWidget *field)
{
    const TovikColorScheme scheme = KitPalette::scheme(field);
    QPalette colours = field->palette();
    const QColor text = TovikStyle::text().resolved(scheme);
    colours.setColor(QPalette::Text, text);
    colours.setColor(QPalette::WindowText, text);
    colours.setColor(QPalette::ButtonText, text);
    colours.setColor(QPalette::PlaceholderText, TovikStyle::secondaryText().resolved(scheme));
    colours.setColor(QPalette::Disabled, QPalette::Text, TovikStyle::mutedText().resolved(scheme));
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Highlight, TovikThemes::accent());
    colours.setColor(QPalette::HighlightedText, Qt::white);
    if (colours != field->palette())
        field->setPalette(colours);
}

} // namespace KitField
