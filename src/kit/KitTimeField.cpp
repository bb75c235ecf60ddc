#include "KitTimeField.h"

#include "KitField.h"
#include "KitPalette.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

KitTimeField::KitTimeField(QWidget *parent) : QTimeEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(KitField::font());
    // Numbers of a date or a time keep their order whatever the language.
    setLayoutDirection(Qt::LeftToRight);
}

QSize KitTimeField::sizeHint() const
{
    const QMarginsF padding = KitField::padding();
    const int height = int(std::ceil(QFontMetricsF(font()).height() + padding.top() + padding.bottom()));
    return QSize(QTimeEdit::sizeHint().width() + int(padding.left()), height);
}

QSize KitTimeField::minimumSizeHint() const
{
    return QSize(QTimeEdit::minimumSizeHint().width(), sizeHint().height());
}

void KitTimeField::paintEvent(QPaintEvent *event)
{
    KitField::syncColours(this);
    KitField::syncColours(lineEdit());
    {
        QPainter painter(this);
        KitField::paintGround(painter, QRectF(rect()), KitPalette::scheme(this), hasFocus(), isEnabled());
    }
    QTimeEdit::paintEvent(event);
}
