#pragma once

#include "core/ReminderDraft.h"
#include "core/ReminderFilter.h"
#include "core/ReminderSection.h"
#include "rail/ModuleCard.h"

#include <QList>
#include <QSet>

class AppState;
class KitButton;
class KitText;
class ReminderComposer;
class QVBoxLayout;

// The Reminders module's card: access state and count, the filter chips,
// the composer, and the open reminders of the chosen filter in day
// sections (or an explanation when none passes).
class RemindersCard : public ModuleCard
{
    Q_OBJECT
public:
    explicit RemindersCard(AppState &state, QWidget *parent = nullptr);

    // The list model, from the stored filter, AppState and the clock.
    ReminderFilter selectedFilter() const;
    QList<ReminderItem> filteredReminders() const;
    QList<ReminderSection> reminderSections() const;

    // The add / save button: opens the composer, or hands a ready draft on.
    void composerAction();
    // Hands the draft to AppState and closes the composer.
    void addReminder();
    void selectFilter(ReminderFilter filter);

    bool isComposing() const { return m_isComposing; }
    bool isDraftReady() const;
    const ReminderDraft &draft() const;
    // The draft a closed composer starts from.
    ReminderDraft initialDraft() const;

    KitText *detailText() const { return m_detail; }
    KitText *countText() const { return m_count; }
    KitButton *refreshButton() const { return m_refresh; }
    KitButton *composerButton() const { return m_composerButton; }
    KitButton *filterChip(ReminderFilter filter) const;
    ReminderComposer *composer() const { return m_composer; }

private:
    void refresh();
    void refreshList();

    AppState &m_state;
    bool m_isComposing = false;
    KitText *m_detail;
    KitText *m_count;
    KitButton *m_refresh;
    KitButton *m_composerButton;
    QList<KitButton *> m_chips;
    ReminderComposer *m_composer;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    // What the list shows, so it is only rebuilt when that changes.
    QList<ReminderSection> m_shownSections;
    QSet<QString> m_shownPending;
    bool m_hasShownList = false;
    int m_shownConnection = -1;
    QString m_shownConnectionMessage;
    // The reminder the user last tried to complete or reopen, and the
    // refusal that came back for it: said under its row, where they tried.
    QString m_triedReminderID;
    QString m_refusal;
    QString m_shownRefusal;
};
