/*
 * Shows the filtered reminders in sections and takes new ones through a composer that opens inside
 * the card. AppState holds the reminders, the connection state and the pending completions, and
 * the filter lives in Preferences; the card itself remembers what it last drew, whether the
 * composer is open, and the last refused completion. Changes of state, filter or draft end in
 * refresh(), which updates the header and calls refreshList(). That compares the new content with
 * the last drawn and rebuilds the rows only when they differ.
 */
#include "cards/reminders/RemindersCard.h"

#include "kit/KitButton.h"
#include "kit/KitText.h"
#include "cards/reminders/ReminderComposer.h"
#include "cards/reminders/ReminderRow.h"
#include "core/L10n.h"
#include "base/Clock.h"
#include "base/Preferences.h"
#include "rail/EmptyState.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "kit/TovikSecondaryButtonStyle.h"
#include "kit/KitTextField.h"
#include "state/AppState.h"
#include "theme/TovikStyle.h"
#include "rail/DeferredRemoval.h"
#include "core/LocaleNumbers.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QColor moduleTint()
{
    return RailModulePresentation::tint(RailModule::reminders);
}

// The small secondary-style symbol button.
void paintSecondarySymbol(QPainter &painter, const QRectF &bounds, const KitButton &button, TovikColorScheme scheme)
{
    TovikSecondaryButtonStyle::paint(painter, bounds, QString(), button.isDown() ? 1 : 0, scheme);
    RailPainting::drawSymbol(painter, button.symbol(), bounds, 12, TovikStyle::text().resolved(scheme));
}

struct EmptyContent
{
    const char *symbol;
    const char *title;
    const char *subtitle;
};

// There is no default case, so a compiler that checks enum switches can point out a kind added
// later; the last return serves values outside the enum. For failed, refreshList() shows the
// connection's own message in place of the subtitle.
EmptyContent emptyContent(RemindersConnectionState::Kind kind)
{
    switch (kind) {
    case RemindersConnectionState::Kind::notDetermined:
        return {"lock", "Allow Reminders",
                "Amvo reads your reminders from the calendars folder the first time it opens."};
    case RemindersConnectionState::Kind::denied:
        return {"exclamationmark.triangle", "Reminders blocked",
                "Make the calendars folder readable for Amvo."};
    case RemindersConnectionState::Kind::ready:
        return {"checkmark.circle", "No open reminders", "Open reminders from the calendars folder will appear here."};
    case RemindersConnectionState::Kind::failed: return {"exclamationmark.triangle", "Could not load reminders", ""};
    }
    return {"", "", ""};
}

} // namespace

RemindersCard::RemindersCard(AppState &state, QWidget *parent)
    : ModuleCard(QStringLiteral("Reminders"), QStringLiteral("checklist"), nullptr, parent)
    , m_state(state)
    , m_detail(new KitText(RailPainting::font(12, QFont::Bold), KitPalette::role(&TovikStyle::text), 1))
    , m_count(new KitText(RailPainting::font(11, QFont::DemiBold), KitPalette::role(&TovikStyle::secondaryText), 1))
    , m_refresh(new KitButton(QSize(30, 26), paintSecondarySymbol))
    , m_composerButton(nullptr)
    , m_composer(new ReminderComposer)
    , m_list(new QWidget)
    , m_listLayout(new QVBoxLayout(m_list))
{
    setObjectName(QStringLiteral("reminders.card"));
    // Rows take the height their text needs at the card's width.
    contentLayout()->setAlignment(Qt::Alignment());

    // Header: the access line and the count, then refresh and add.
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_detail);
    texts->addWidget(m_count);
    header->addLayout(texts, 1);
    m_refresh->setObjectName(QStringLiteral("reminders.refresh"));
    m_refresh->setSymbol(QStringLiteral("arrow.clockwise"));
    m_refresh->setToolTip(L10n::text(QStringLiteral("Refresh Reminders"), QStringLiteral("Refresh Reminders")));
    connect(m_refresh, &QAbstractButton::clicked, this, [this] { m_state.refreshReminders(); });
    header->addWidget(m_refresh, 0, Qt::AlignVCenter);
    m_composerButton = new KitButton(
        QSize(30, 28), [this](QPainter &painter, const QRectF &bounds, const KitButton &button, TovikColorScheme scheme) {
            // Asked at paint time, so the button stores nothing about readiness; refresh() has to
            // call update() when the answer may have changed.
            const bool ready = isDraftReady();
            const QPainterPath shape = RailPainting::roundedRect(bounds.adjusted(0.4, 0.4, -0.4, -0.4), 8);
            painter.fillPath(shape, ready ? RailPainting::withOpacity(moduleTint(), 0.95)
                                          : RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), 0.72));
            painter.setPen(QPen(RailPainting::withOpacity(ready ? moduleTint() : TovikStyle::hairline().resolved(scheme),
                                                          0.35),
                                0.8));
            painter.drawPath(shape);
            RailPainting::drawSymbol(painter, button.symbol(), bounds, 13,
                                     ready ? QColor(Qt::white) : TovikStyle::text().resolved(scheme));
        });
    m_composerButton->setObjectName(QStringLiteral("reminders.add"));
    connect(m_composerButton, &QAbstractButton::clicked, this, &RemindersCard::composerAction);
    header->addWidget(m_composerButton, 0, Qt::AlignVCenter);
    contentLayout()->addLayout(header);

    // Filter chips.
    auto *chips = new QHBoxLayout;
    chips->setSpacing(6);
    // m_chips follows the order of ReminderFilters::offered(), which is how filterChip() finds a
    // chip by index.
    for (ReminderFilter filter : ReminderFilters::offered()) {
        auto *chip = new KitButton(
            QSize(0, 28), [this, filter](QPainter &painter, const QRectF &bounds, const KitButton &button,
                                         TovikColorScheme scheme) {
                // The chips are not checkable. Each compares its filter with the stored one as it
                // paints, so repainting them all is enough to move the highlight.
                const bool selected = filter == selectedFilter();
                const QPainterPath shape = RailPainting::capsule(bounds.adjusted(0.4, 0.4, -0.4, -0.4));
                painter.fillPath(shape, selected ? RailPainting::withOpacity(moduleTint(), 0.18)
                                                 : RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), 0.34));
                painter.setPen(QPen(selected ? RailPainting::withOpacity(moduleTint(), 0.34)
                                             : RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.18),
                                    0.8));
                painter.drawPath(shape);
                RailPainting::drawText(painter, bounds.adjusted(8, 7, -8, -7), button.text(),
                                       RailPainting::font(10, QFont::Bold),
                                       selected ? TovikStyle::text().resolved(scheme)
                                                : TovikStyle::secondaryText().resolved(scheme),
                                       1, Qt::AlignCenter);
            });
        chip->setObjectName(QStringLiteral("reminders.filter.") + rawValue(filter));
        chip->setText(ReminderFilters::title(filter));
        connect(chip, &QAbstractButton::clicked, this, [this, filter] { selectFilter(filter); });
        chips->addWidget(chip, 1);
        m_chips.append(chip);
    }
    contentLayout()->addLayout(chips);

    m_composer->setDraft(initialDraft());
    m_composer->setVisible(false);
    // Typing can change whether the draft is ready, and with it the button's symbol and colour.
    // setDraft() does not emit this signal, so code here that calls it follows up with refresh().
    connect(m_composer, &ReminderComposer::draftChanged, m_composerButton, [this] { refresh(); });
    // Return does not pass through composerAction(), so readiness is checked here too; with a
    // title of blanks nothing happens.
    connect(m_composer, &ReminderComposer::submitted, this, [this] {
        if (isDraftReady())
            addReminder();
    });
    contentLayout()->addWidget(m_composer);

    m_list->setAttribute(Qt::WA_TranslucentBackground);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(10);
    contentLayout()->addWidget(m_list);

    connect(&m_state, &AppState::changed, this, &RemindersCard::refresh);
    // preferences may be null, and the card then stays on the default filter. The clock has no
    // such check and must be provided.
    if (Preferences *preferences = m_state.ports().preferences) {
        connect(preferences, &Preferences::valueChanged, this, [this](const QString &key) {
            if (key == ReminderFilters::settingKey)
                refresh();
        });
    }
    refresh();
}

// Read afresh on each call and not cached, so chips and list work from the same stored value.
// Without a store or a stored value, defaultRawValue goes through the same effective() step.
ReminderFilter RemindersCard::selectedFilter() const
{
    const Preferences *preferences = m_state.ports().preferences;
    const std::optional<QString> stored =
        preferences ? preferences->string(ReminderFilters::settingKey) : std::optional<QString>();
    return ReminderFilters::effective(stored.value_or(ReminderFilters::defaultRawValue));
}

QList<ReminderItem> RemindersCard::filteredReminders() const
{
    return ReminderSections::filtered(m_state.reminders(), selectedFilter(), m_state.ports().clock->now());
}

QList<ReminderSection> RemindersCard::reminderSections() const
{
    return ReminderSections::sections(filteredReminders(), m_state.ports().clock->now());
}

// Null for a filter that is not offered, where indexOf() gives -1.
KitButton *RemindersCard::filterChip(ReminderFilter filter) const
{
    const qsizetype index = ReminderFilters::offered().indexOf(filter);
    return index < 0 ? nullptr : m_chips[index];
}

const ReminderDraft &RemindersCard::draft() const
{
    return m_composer->draft();
}

ReminderDraft RemindersCard::initialDraft() const
{
    ReminderDraft draft;
    draft.dueDate = m_state.ports().clock->now();
    return draft;
}

// The composer keeps a draft while hidden, so being open is part of the condition. A title of
// blanks counts as none.
bool RemindersCard::isDraftReady() const
{
    return m_isComposing && !draft().title.trimmed().isEmpty();
}

// The write may already lead to refresh() through valueChanged. The list is then unchanged at the
// second call, and refreshList() skips the rebuild.
void RemindersCard::selectFilter(ReminderFilter filter)
{
    if (Preferences *preferences = m_state.ports().preferences)
        preferences->setValue(ReminderFilters::settingKey, rawValue(filter));
    refresh();
}

// One button with two roles: with the composer closed it opens it; with it open it saves a ready
// draft and otherwise does nothing, so pressing it does not throw away what was typed.
void RemindersCard::composerAction()
{
    if (m_isComposing) {
        if (isDraftReady())
            addReminder();
        return;
    }
    ReminderDraft opened = draft();
    // Under the today filter the draft opens with its date on and set to now. The clock is read
    // again because the time stored when the composer was last reset may be long past. Under other
    // filters the date starts switched off.
    opened.hasDate = selectedFilter() == ReminderFilter::today;
    if (opened.hasDate)
        opened.dueDate = m_state.ports().clock->now();
    m_composer->setDraft(opened);
    m_isComposing = true;
    m_composer->setVisible(true);
    m_composer->titleField()->setFocus();
    refresh();
}

void RemindersCard::addReminder()
{
    if (draft().title.trimmed().isEmpty())
        return;
    // A copy, since draft() refers to the composer's own member, which setDraft() below
    // overwrites. The callback needs the typed values to give them back.
    const ReminderDraft handedOver = draft();
    // The callback may come after the card is destroyed; the QPointer is null by then and the
    // callback returns.
    QPointer<RemindersCard> self(this);
    m_state.addReminder(handedOver, [self, handedOver](bool saved) {
        // A save that failed gives the typed reminder back, unless another
        // one is being typed by then; the status line says why.
        if (saved || !self || (self->m_isComposing && !self->draft().title.trimmed().isEmpty()))
            return;
        // An open composer with a blank title counts as free: whatever its other fields hold is
        // replaced by the returned draft.
        self->m_composer->setDraft(handedOver);
        self->m_isComposing = true;
        self->m_composer->setVisible(true);
        self->refresh();
    });
    // The form is emptied and closed without waiting for the save to succeed; reopening it after a
    // failure is left to the callback.
    m_composer->setDraft(initialDraft());
    m_isComposing = false;
    m_composer->setVisible(false);
    refresh();
}

void RemindersCard::refresh()
{
    m_count->setText(L10n::plural(QStringLiteral("reminders.openCount"), m_state.openReminderCount(),
                                  QStringLiteral("%d open reminder"), QStringLiteral("%d open reminders")));
    const bool ready = isDraftReady();
    m_composerButton->setSymbol(ready ? QStringLiteral("checkmark") : QStringLiteral("plus"));
    const QString help = m_isComposing ? QStringLiteral("Save reminder") : QStringLiteral("Add reminder");
    m_composerButton->setToolTip(L10n::text(help, help));
    m_composerButton->update();
    for (KitButton *chip : std::as_const(m_chips))
        chip->update();
    // This must come before the detail line is set: refreshList() updates m_refusal, which the
    // comparison below reads.
    refreshList();
    // A refused completion is said whole under its row; the header's one
    // line would only repeat it, cut, while the store itself is fine.
    const RemindersConnectionState &connection = m_state.remindersConnection();
    const bool refusalShownInList = !m_refusal.isEmpty() && connection.message == m_refusal;
    m_detail->setText(refusalShownInList ? RemindersConnectionState::ready().detail() : connection.detail());
}

// Works in three steps: follow how the last completion ended, decide whether the list differs from
// what is shown, and if so rebuild it in full. m_shownPending holds the pending set of the
// previous pass, so it must be read before it is overwritten, and it is brought up to date on both
// the short and the full path.
void RemindersCard::refreshList()
{
    const QList<ReminderSection> sections = reminderSections();
    const RemindersConnectionState &connection = m_state.remindersConnection();
    const QSet<QString> &pending = m_state.pendingReminderIDs();
    // An id that was not pending in the previous pass is a new try. It becomes the one whose
    // outcome is watched, and the refusal of an earlier try is dropped.
    for (const QString &id : pending) {
        if (!m_shownPending.contains(id)) {
            m_triedReminderID = id;
            m_refusal.clear();
        }
    }
    // The state says how a try ended before it takes the reminder off the
    // pending ones; a failure that passes takes the refusal with it.
    const bool failed = connection.kind == RemindersConnectionState::Kind::failed && !connection.message.isEmpty();
    // A try has ended when its id was pending in the last pass and is not now. Say A was pending
    // and the set is now empty: if the connection has failed with a message, that message becomes
    // A's refusal; otherwise the refusal is cleared. On later passes it stays only while the
    // connection still reports the same failure.
    if (m_shownPending.contains(m_triedReminderID) && !pending.contains(m_triedReminderID))
        m_refusal = failed ? connection.message : QString();
    else if (!m_refusal.isEmpty() && (!failed || connection.message != m_refusal))
        m_refusal.clear();
    // The pending set is not compared here, as it affects only the rows' buttons, which can be
    // refreshed in place. m_hasShownList forces the first build, when empty sections could equal
    // the initial snapshot.
    const bool listChanged = !m_hasShownList || sections != m_shownSections ||
                             int(connection.kind) != m_shownConnection ||
                             connection.message != m_shownConnectionMessage || m_refusal != m_shownRefusal;
    if (!listChanged) {
        if (pending != m_shownPending) {
            m_shownPending = pending;
            for (ReminderRow *row : m_list->findChildren<ReminderRow *>())
                row->refresh();
        }
        return;
    }
    // The snapshot must cover each value compared above; one left out would keep differing and
    // rebuild the list on every refresh.
    m_hasShownList = true;
    m_shownSections = sections;
    m_shownPending = pending;
    m_shownConnection = int(connection.kind);
    m_shownConnectionMessage = connection.message;
    m_shownRefusal = m_refusal;

    // A row's own button may be the one whose click changed the list.
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        // takeAt() hands over the layout item, and deleting that does not delete its widget. The
        // widget needs its own removal and must be fetched before the item is gone.
        DeferredRemoval::remove(item->widget());
        delete item;
    }

    // The connection kind picks what is shown only when there is nothing to list. If there are
    // sections, their rows are built even in the failed state.
    if (sections.isEmpty()) {
        const EmptyContent content = emptyContent(connection.kind);
        const auto translated = [](const char *english) {
            const QString text = QString::fromUtf8(english);
            return L10n::text(text, text);
        };
        const QString subtitle = connection.kind == RemindersConnectionState::Kind::failed
                                     ? connection.message
                                     : translated(content.subtitle);
        auto *empty = new EmptyState(QString::fromLatin1(content.symbol), translated(content.title), subtitle);
        empty->setObjectName(QStringLiteral("reminders.empty"));
        m_listLayout->addWidget(empty);
        // A widget added to a parent already on screen stays hidden until it is shown; left to the
        // layout, that would happen only later, from the event loop.
        empty->show();
        if (connection.kind == RemindersConnectionState::Kind::denied) {
            const QString open = QStringLiteral("Open Settings");
            auto *button = new KitButton(KitButton::Kind::secondary, QString(), L10n::text(open, open));
            button->setObjectName(QStringLiteral("reminders.openSettings"));
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            connect(button, &QAbstractButton::clicked, this, [this] { m_state.openRemindersAccessSettings(); });
            m_listLayout->addWidget(button);
            button->show();
        }
        return;
    }

    for (const ReminderSection &section : sections) {
        auto *block = new QWidget;
        block->setAttribute(Qt::WA_TranslucentBackground);
        block->setObjectName(QStringLiteral("reminders.section"));
        auto *column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(7);
        auto *heading = new QHBoxLayout;
        auto *title = new KitText(RailPainting::font(12, QFont::Bold), KitPalette::role(&TovikStyle::secondaryText), 1);
        title->setObjectName(QStringLiteral("reminders.sectionTitle"));
        title->setText(section.title);
        auto *count = new KitText(RailPainting::font(10, QFont::Bold),
                                   [](TovikColorScheme) { return moduleTint(); }, 1);
        count->setObjectName(QStringLiteral("reminders.sectionCount"));
        count->setText(LocaleNumbers::count(section.reminders.size()));
        // With a fixed width the count stays as narrow as its text, and the title takes the rest
        // of the heading.
        count->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        heading->addWidget(title, 1);
        heading->addWidget(count, 0, Qt::AlignVCenter);
        column->addLayout(heading);
        for (const ReminderItem &reminder : section.reminders) {
            // The layout makes block the row's parent, so findChildren() on m_list reaches the row
            // when only the pending set has changed.
            column->addWidget(new ReminderRow(m_state, reminder));
            // The refusal is a separate widget below the row of the reminder that was tried. It
            // has no update path of its own: clearing or changing m_refusal makes listChanged
            // true, and the rebuild removes or replaces it.
            if (reminder.id != m_triedReminderID || m_refusal.isEmpty())
                continue;
            // Whole, on as many lines as it takes: the header's one line
            // cuts a sentence this long.
            auto *refusal = new KitText(RailPainting::font(11, QFont::DemiBold), KitPalette::status(StatusTint::failure), 0);
            refusal->setObjectName(QStringLiteral("reminders.refusal"));
            refusal->setText(m_refusal);
            column->addWidget(refusal);
        }
        m_listLayout->addWidget(block);
        block->show();
    }
}
