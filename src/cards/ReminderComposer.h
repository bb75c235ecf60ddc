#pragma once

#include "core/ReminderDraft.h"

#include <QWidget>

#include <array>

class CardButton;
class QCheckBox;
class QDateTimeEdit;
class LocaleDateTimeEdit;
class TovikTextField;

// The inline form of the Reminders card for a new reminder: title, notes,
// date and time switches with their pickers, link, flag and priority. It
// holds the draft while it is typed; the card decides when it is handed on.
class ReminderComposer : public QWidget
{
    Q_OBJECT
public:
    explicit ReminderComposer(QWidget *parent = nullptr);

    // Priority values in segment order: none, low, medium, high.
    static constexpr std::array<int, 4> priorities{0, 9, 5, 1};

    const ReminderDraft &draft() const { return m_draft; }
    // Shows the draft in the controls without announcing it back.
    void setDraft(const ReminderDraft &draft);

    // Switching time on also switches the date on; the date off leaves the
    // time as it is.
    void setHasTime(bool hasTime);
    void setHasDate(bool hasDate);

    TovikTextField *titleField() const { return m_title; }
    TovikTextField *notesField() const { return m_notes; }
    TovikTextField *urlField() const { return m_url; }
    QCheckBox *dateSwitch() const { return m_dateSwitch; }
    QCheckBox *timeSwitch() const { return m_timeSwitch; }
    QDateTimeEdit *datePicker() const;
    QDateTimeEdit *timePicker() const;
    CardButton *flagButton() const { return m_flag; }
    CardButton *priorityButton(int segment) const { return m_priority[size_t(segment)]; }

Q_SIGNALS:
    void draftChanged();
    // Return in the title field.
    void submitted();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showDraft();
    void edited();

    ReminderDraft m_draft;
    TovikTextField *m_title;
    TovikTextField *m_notes;
    QCheckBox *m_dateSwitch;
    QCheckBox *m_timeSwitch;
    LocaleDateTimeEdit *m_datePicker;
    LocaleDateTimeEdit *m_timePicker;
    TovikTextField *m_url;
    CardButton *m_flag;
    std::array<CardButton *, 4> m_priority{};
};
