#pragma once

#include "cards/calendar/CalendarDayGroup.h"
#include "kit/KitBox.h"

#include <QAbstractButton>

class QHBoxLayout;

// The Calendar card's strip of days: one cell per day with its weekday,
// its day number and a dot when it holds events. Clicking a cell chooses
// its day.
class CalendarWeekStrip : public KitBox
{
    Q_OBJECT
public:
    explicit CalendarWeekStrip(QWidget *parent = nullptr);

    void setDays(const QList<CalendarDayGroup> &days, const QString &selectedDayID, const QDate &today);
    // "Today" for today, else the abbreviated weekday.
    static QString weekdayText(const QDate &day, const QDate &today);

    // The cells, in day order.
    QList<QAbstractButton *> cells() const;

Q_SIGNALS:
    void daySelected(const QString &dayID);

private:
    QHBoxLayout *m_row;
};

// One day of the strip.
class CalendarWeekStripCell : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CalendarWeekStripCell(QWidget *parent = nullptr);

    void setDay(const QString &weekday, const QString &number, bool hasEvents, bool isSelected, const QString &dayID);
    // The shorter label the row falls back on when its weekdays would
    // otherwise shrink past reading (Arabic's abbreviated names are whole).
    void setCompactWeekday(const QString &weekday);
    // The label as painted: the weekday, or the compact one.
    QString shownWeekday() const;
    const QString &dayID() const { return m_dayID; }
    bool isSelected() const { return m_selected; }
    bool hasEvents() const { return m_hasEvents; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_weekday;
    QString m_compactWeekday;
    QString m_number;
    QString m_dayID;
    bool m_hasEvents = false;
    bool m_selected = false;
};
