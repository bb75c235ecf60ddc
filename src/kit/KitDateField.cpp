#include "KitDateField.h"

#include "KitCalendar.h"
#include "KitField.h"
#include "KitPalette.h"

#include "core/LocaleDates.h"
#include "core/LocaleNumbers.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

KitDateField::KitDateField(QWidget *parent) : QDateEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(KitField::font());
    // Numbers of a date or a time keep their order whatever the language.
    setLayoutDirection(Qt::LeftToRight);
    // It reads as the rows beside it: the locale's own pattern.
    setDisplayFormat(LocaleDates::dateFieldFormat(locale()));
    setCalendarPopup(true);
    setCalendarWidget(new KitCalendar(this));
}

QSize KitDateField::sizeHint() const
{
    const QMarginsF padding = KitField::padding();
    const int height = int(std::ceil(QFontMetricsF(font()).height() + padding.top() + padding.bottom()));
    return QSize(QDateEdit::sizeHint().width() + int(padding.left()), height);
}

QSize KitDateField::minimumSizeHint() const
{
    return QSize(QDateEdit::minimumSizeHint().width(), sizeHint().height());
}

void KitDateField::paintEvent(QPaintEvent *event)
{
    KitField::syncColours(this);
    KitField::syncColours(lineEdit());
    {
        QPainter painter(this);
        KitField::paintGround(painter, QRectF(rect()), KitPalette::scheme(this), hasFocus(), isEnabled());
    }
    QDateEdit::paintEvent(event);
}

QString KitDateField::textFromDateTime(const QDateTime &dateTime) const
{
    // Qt writes the locale's own digits; the field's parser reads Latin
    // digits as well, so only the shown text changes.
    return LocaleNumbers::latinDigits(QDateEdit::textFromDateTime(dateTime));
}
