#pragma once

#include "kit/KitBox.h"

class KitText;

// The agenda's row for a day without events.
class CalendarEmptyAgendaRow : public KitBox
{
    Q_OBJECT
public:
    explicit CalendarEmptyAgendaRow(bool isToday, QWidget *parent = nullptr);

    QString text() const;

private:
    KitText *m_text;
};
