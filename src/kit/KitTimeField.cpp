#include "KitTimeField.h"

#include "KitField.h"
#include "KitMetrics.h"
#include "KitPalette.h"
#include "KitWheel.h"

#include "core/LocaleDates.h"
#include "core/LocaleNumbers.h"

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
    // It reads as the rows beside it: the locale's own pattern.
    setDisplayFormat(LocaleDates::timeFieldFormat(locale()));
    // Like the kit's other fields it is typed into (or stepped with the
    // arrow keys and the wheel); the stock spin arrows are not of this look.
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Chosen by a click or Tab; the wheel alone passes it by (KitWheel).
    setFocusPolicy(Qt::StrongFocus);
}

void KitTimeField::wheelEvent(QWheelEvent *event)
{
    if (!KitWheel::leaveToPage(this, event))
        QTimeEdit::wheelEvent(event);
}

QSize KitTimeField::sizeHint() const
{
    const QMarginsF padding = KitField::padding();
    const int height = int(std::ceil(KitMetrics::lineHeight(font()) + padding.top() + padding.bottom()));
    return QSize(QTimeEdit::sizeHint().width() + int(padding.left()), height);
}

QSize KitTimeField::minimumSizeHint() const
{
    return QSize(QTimeEdit::minimumSizeHint().width(), sizeHint().height());
}

void KitTimeField::placeEditor()
{
    // The text starts where every field's text starts.
    lineEdit()->setGeometry(rect());
    KitField::insetText(lineEdit());
}

void KitTimeField::resizeEvent(QResizeEvent *event)
{
    QTimeEdit::resizeEvent(event);
    placeEditor();
}

void KitTimeField::showEvent(QShowEvent *event)
{
    QTimeEdit::showEvent(event);
    placeEditor();
}

void KitTimeField::changeEvent(QEvent *event)
{
    QTimeEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        placeEditor();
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

QString KitTimeField::textFromDateTime(const QDateTime &dateTime) const
{
    // Qt writes the locale's own digits; the field's parser reads Latin
    // digits as well, so only the shown text changes.
    return LocaleNumbers::latinDigits(QTimeEdit::textFromDateTime(dateTime));
}
