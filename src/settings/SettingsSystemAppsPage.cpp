/*
 * Builds a single card that shows what AppState has loaded from the calendar, reminders and notes
 * sources and lets the user request or open each access. The constructor creates all rows once,
 * and refresh() later changes only their texts, colours and visibility. Clicks go straight to
 * AppState or to the view; nothing is stored here. Their outcome comes back when the view emits
 * settingsChanged, which runs refresh() to read the counts and the status message again.
 */
#include "SettingsSystemAppsPage.h"
#include "kit/KitPalette.h"

#include "PermissionActionRow.h"
#include "SettingsGroup.h"
#include "SettingsInfoCard.h"
#include "kit/KitText.h"
#include "SettingsStatusRow.h"
#include "SettingsStyle.h"
#include "SettingsSymbol.h"
#include "SettingsView.h"
#include "core/L10n.h"
#include "theme/RailModulePresentation.h"
#include "kit/KitButton.h"
#include "state/AppState.h"
#include "theme/TovikStyle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SettingsSystemAppsPage::SettingsSystemAppsPage(SettingsView &view, QWidget *parent) : QWidget(parent), m_view(view)
{
    using RailModulePresentation::tint;
    // The button and row callbacks below capture this reference, so the state must outlive the
    // page.
    AppState &state = m_view.state();
    auto *card = new SettingsInfoCard;
    card->rows()->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new SettingsSymbol(QStringLiteral("macwindow"), 15, QSize(20, 20)));
    header->addWidget(new KitText(L10n::text(QStringLiteral("System Apps"), QStringLiteral("System Apps")), 15,
                                        QFont::Bold, TovikStyle::PaletteColor::text));
    header->addStretch(1);
    header->addWidget(new KitText(L10n::text(QStringLiteral("Calendar, Reminders, Notes"),
                                             QStringLiteral("Calendar, Reminders, Notes")), 12, QFont::Bold,
                                        TovikStyle::PaletteColor::secondaryText));
    card->addRow(header);

    auto *counts = new QVBoxLayout;
    counts->setSpacing(8);
    // The three rows start with an empty detail, which refresh() fills at the end of the
    // constructor and on each later change.
    m_calendarCount = new SettingsStatusRow(QStringLiteral("Calendar"), QString(), QStringLiteral("calendar"),
                                            tint(RailModule::calendar));
    m_calendarCount->setObjectName(QStringLiteral("systemApps.calendarCount"));
    m_remindersState = new SettingsStatusRow(QStringLiteral("Reminders"), QString(), QStringLiteral("checklist"),
                                             tint(RailModule::reminders));
    m_remindersState->setObjectName(QStringLiteral("systemApps.remindersState"));
    m_notesCount =
        new SettingsStatusRow(QStringLiteral("Notes"), QString(), QStringLiteral("note.text"), tint(RailModule::notes));
    m_notesCount->setObjectName(QStringLiteral("systemApps.notesCount"));
    counts->addWidget(m_calendarCount);
    counts->addWidget(m_remindersState);
    counts->addWidget(m_notesCount);
    card->addRow(counts);

    // On this desktop an access is a folder Amvo can read; the settings
    // button shows that folder.
    struct Access
    {
        const char *name;
        const char *title;
        const char *detail;
        const char *symbol;
        RailModule module;
        const char *requestTitle;
        // Pointers to AppState members let one loop wire up every row: request runs the check and
        // settings opens the place where access is granted.
        void (AppState::*request)();
        void (AppState::*settings)();
    };
    // A further access needs one more entry here, with its two AppState methods. The name becomes
    // the end of the row's object name, so "notes" yields systemApps.access.notes, and changing it
    // changes how the row is looked up.
    const Access accesses[] = {
        {"calendar", "Calendar Permission", "Allow Amvo to read upcoming events from your calendars folder.",
         "calendar.badge.checkmark", RailModule::calendar, "Request", &AppState::requestCalendarPermission,
         &AppState::openCalendarAccessSettings},
        {"reminders", "Reminders Permission", "Allow Amvo to show and update the reminders in your calendars folder.",
         "checklist.checked", RailModule::reminders, "Request", &AppState::requestRemindersPermission,
         &AppState::openRemindersAccessSettings},
        {"notes", "Notes Permission", "Allow Amvo to read and save the notes in your notes folder.", "note.text",
         RailModule::notes, "Request", &AppState::requestNotesPermission, &AppState::openNotesAccessSettings},
        {"desktop", "Desktop Permission", "Allow Amvo to read recent screenshots from your Desktop.",
         "desktopcomputer", RailModule::fileTray, "Check", &AppState::requestDesktopPermission,
         &AppState::openDesktopAccessSettings},
    };
    auto *permissions = new QVBoxLayout;
    permissions->setSpacing(8);
    for (const Access &access : accesses) {
        // The callbacks copy the member pointers out of the entry, because the table is local to
        // the constructor and is gone by the time a button is clicked. Capturing the entry by
        // reference would leave them dangling.
        auto *row = new PermissionActionRow(
            QString::fromUtf8(access.title), QString::fromUtf8(access.detail), QString::fromUtf8(access.symbol),
            tint(access.module), QString::fromUtf8(access.requestTitle),
            [&state, request = access.request] { (state.*request)(); },
            [&state, settings = access.settings] { (state.*settings)(); });
        row->setObjectName(QStringLiteral("systemApps.access.") + QString::fromUtf8(access.name));
        permissions->addWidget(row);
    }
    card->addRow(permissions);

    // Symbol and text share one container so that refresh() can hide the whole line with a single
    // call when there is no message.
    m_status = new QWidget;
    m_status->setObjectName(QStringLiteral("systemApps.status"));
    auto *status = new QHBoxLayout(m_status);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(6);
    m_statusSymbol = new SettingsSymbol(QStringLiteral("info.circle"), 11, QSize(14, 14));
    // Top alignment keeps the symbol beside the first line when the message wraps.
    status->addWidget(m_statusSymbol, 0, Qt::AlignTop);
    m_statusText = new KitText(QString(), 11, QFont::Bold, TovikStyle::PaletteColor::secondaryText, 2);
    status->addWidget(m_statusText, 1);
    card->addRow(m_status);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto *refreshAll = new KitButton(KitButton::Kind::secondary, QString(), SettingsStyle::literal("Refresh"));
    refreshAll->setObjectName(QStringLiteral("systemApps.refresh"));
    refreshAll->setSymbol(QStringLiteral("arrow.clockwise"));
    // The refresh goes through the view, not the state, since it covers every module and not just
    // the ones on this page.
    connect(refreshAll, &QAbstractButton::clicked, this, [this] { m_view.refreshAllModuleData(); });
    auto *openCalendar = new KitButton(KitButton::Kind::primary, QString(), SettingsStyle::literal("Open Calendar"));
    openCalendar->setObjectName(QStringLiteral("systemApps.openCalendar"));
    openCalendar->setSymbol(QStringLiteral("calendar"));
    // Passing the page as context ends the connection when the page is destroyed, so the captured
    // state is not used after that.
    connect(openCalendar, &QAbstractButton::clicked, this, [&state] { state.openModule(RailModule::calendar); });
    auto *openReminders =
        new KitButton(KitButton::Kind::secondary, QString(), SettingsStyle::literal("Open Reminders"));
    openReminders->setObjectName(QStringLiteral("systemApps.openReminders"));
    openReminders->setSymbol(QStringLiteral("checklist"));
    connect(openReminders, &QAbstractButton::clicked, this, [&state] { state.openModule(RailModule::reminders); });
    actions->addWidget(refreshAll);
    actions->addWidget(openCalendar);
    actions->addWidget(openReminders);
    actions->addStretch(1);
    card->addRow(actions);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SettingsGroup(QStringLiteral("System Access"), card));
    // The first refresh() comes last because it uses every row and status widget without a null
    // check. The signal covers later changes, while the direct call fills the page before any
    // signal arrives.
    connect(&m_view, &SettingsView::settingsChanged, this, &SettingsSystemAppsPage::refresh);
    refresh();
}

void SettingsSystemAppsPage::refresh()
{
    const AppState &state = m_view.state();
    // The count picks the wording: one event uses "%d event this week" and three use "%d events
    // this week" when the fallback texts apply.
    m_calendarCount->setDetail(L10n::plural(QStringLiteral("calendar.weekEventCount"), state.calendarEvents().size(),
                                            QStringLiteral("%d event this week"), QStringLiteral("%d events this week")));
    // Reminders show the connection's own description where the other two rows show a count.
    m_remindersState->setDetail(state.remindersConnection().detail());
    m_notesCount->setDetail(L10n::plural(QStringLiteral("notes.recentCount"), state.appleNotes().size(),
                                         QStringLiteral("%d recent note"), QStringLiteral("%d recent notes")));
    const QString message = state.systemAccessStatusMessage();
    m_status->setVisible(!message.isEmpty());
    m_statusText->setText(message);
    // The tint is a concrete colour for the scheme in use now, so it is worked out again on each
    // refresh and given to text and symbol alike to keep them matching.
    const QColor tint = TovikStyle::statusTint(state.systemAccessStatusTint(), KitPalette::scheme(this));
    m_statusText->setColor(tint);
    m_statusSymbol->setTint(tint);
}
