#include "LocaleDateTimeEdit.h"

#include "core/LocaleDates.h"
#include "core/LocaleNumbers.h"

LocaleDateTimeEdit::LocaleDateTimeEdit(Kind kind, QWidget *parent)
    : QDateTimeEdit(parent)
{
    setDisplayFormat(kind == Kind::date ? LocaleDates::dateFieldFormat(locale()) : LocaleDates::timeFieldFormat(locale()));
}

QString LocaleDateTimeEdit::textFromDateTime(const QDateTime &dateTime) const
{
    // Qt writes the locale's own digits; the field's parser reads Latin
    // digits as well, so only the shown text changes.
    return LocaleNumbers::latinDigits(QDateTimeEdit::textFromDateTime(dateTime));
}
