#pragma once

#include "core/ReminderDraft.h"

#include <QWidget>

#include <array>

class KitButton;
class KitCheckBox;
class KitDateField;
class KitTimeField;
class KitTextField;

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

    KitTextField *titleField() const { return m_title; }
    KitTextField *notesField() const { return m_notes; }
    KitTextField *urlField() const { return m_url; }
    KitCheckBox *dateSwitch() const { return m_dateSwitch; }
    KitCheckBox *timeSwitch() const { return m_timeSwitch; }
    KitDateField *datePicker() const { return m_datePicker; }
    KitTimeField *timePicker() const { return m_timePicker; }
    KitButton *flagButton() const { return m_flag; }
    KitButton *priorityButton(int segment) const { return m_priority[size_t(segment)]; }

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
    KitTextField *m_title;
    KitTextField *m_notes;
    KitCheckBox *m_dateSwitch;
    KitCheckBox *m_timeSwitch;
    KitDateField *m_datePicker;
    KitTimeField *m_timePicker;
    KitTextField *m_url;
    KitButton *m_flag;
    std::array<KitButton *, 4> m_priority{};
};
