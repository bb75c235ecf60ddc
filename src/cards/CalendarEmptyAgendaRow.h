#pragma once

#include "CardBox.h"

class CardLabel;

// The agenda's row for a day without events.
class CalendarEmptyAgendaRow : public CardBox
{
    Q_OBJECT
public:
    explicit CalendarEmptyAgendaRow(bool isToday, QWidget *parent = nullptr);

    QString text() const;

private:
    CardLabel *m_text;
};
