/*
 * Paints a line edit on the ground that KitField draws and gives it a height of one text line plus
 * the field's padding, leaving width, typing and text drawing to QLineEdit.
 */
#include "KitTextField.h"

#include "KitField.h"
#include "KitMetrics.h"
#include "KitPalette.h"

#include <QPainter>

#include <cmath>

KitTextField::KitTextField(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(KitField::font());
    setTextMargins(KitField::padding().toMargins());
}

QSize KitTextField::sizeHint() const
{
    const QMarginsF padding = KitField::padding();
    const int height = int(std::ceil(KitMetrics::lineHeight(font()) + padding.top() + padding.bottom()));
    return QSize(QLineEdit::sizeHint().width(), height);
}

QSize KitTextField::minimumSizeHint() const
{
    return QSize(QLineEdit::minimumSizeHint().width(), sizeHint().height());
}

void KitTextField::paintEvent(QPaintEvent *event)
{
    KitField::syncColours(this);
    {
        // The inner block ends this painter before QLineEdit::paintEvent opens its own; Qt allows
        // one active painter per widget.
        QPainter painter(this);
        KitField::paintGround(painter, QRectF(rect()), KitPalette::scheme(this), hasFocus(), isEnabled());
    }
    QLineEdit::paintEvent(event);
}
