/*
 * Gives midnight UTC on 1 January of year 1, so it sorts before any later stamp.
 */
#include "Clock.h"

#include <QTimeZone>

QDateTime Clock::distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}
