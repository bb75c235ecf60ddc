#include "TovikTextField.h"

#include "RailView.h"
#include "TovikTextFieldStyle.h"
#include "theme/TovikStyle.h"

#include <QPainter>

TovikTextField::TovikTextField(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(TovikTextFieldStyle::font());
    setTextMargins(TovikTextFieldStyle::padding().toMargins());
}

void TovikTextField::paintEvent(QPaintEvent *event)
{
    const TovikColorScheme scheme = RailView::colorSchemeFor(this);
    {
        QPainter painter(this);
        TovikTextFieldStyle::paintBackground(painter, rect(), scheme);
    }
    // The text in the palette's text colour on the ground just drawn.
    QPalette colours = palette();
    colours.setColor(QPalette::Text, TovikStyle::text().resolved(scheme));
    colours.setColor(QPalette::Base, Qt::transparent);
    if (colours != palette())
        setPalette(colours);
    QLineEdit::paintEvent(event);
}
