#pragma once

#include "theme/TovikColorScheme.h"

#include <QCalendarWidget>

class QToolButton;

// The calendar a date field opens: in the look of the field it belongs to
// and named in the field's locale (its month and day names and the day its
// weeks start on), with no stock colours (no tinted header, no red
// weekends, no stock arrows).
class KitCalendar : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit KitCalendar(QWidget *field);

    // Puts the look and the locale of the field in force; done again each
    // time the calendar opens, since either may have changed meanwhile.
    void follow(const QWidget *field);
    TovikColorScheme scheme() const { return m_scheme; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    void restyle();
    void latinYear();
    void paintMonthButton(QToolButton *button) const;

    const QWidget *m_field;
    TovikColorScheme m_scheme = TovikColorScheme::light;
};
