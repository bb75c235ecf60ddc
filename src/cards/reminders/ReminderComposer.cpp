/*
 * Edits one reminder draft through a column of form controls. m_draft is the source of truth: a
 * control's handler writes its part there and calls edited(), which copies the whole draft back
 * into the controls and then emits draftChanged(). setDraft() refills the controls without that
 * signal, so its caller must update whatever depends on the draft. Return in the title field only
 * emits submitted(); nothing here saves or clears the draft.
 */
#include "cards/reminders/ReminderComposer.h"

#include "kit/KitButton.h"
#include "kit/KitCheckBox.h"
#include "kit/KitDateField.h"
#include "kit/KitTimeField.h"
#include "core/L10n.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "kit/KitPalette.h"
#include "kit/KitTextField.h"
#include "theme/TovikStyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The composer's labels are the interface's own words, looked up by their
// English text.
QString label(const char *english)
{
    const QString text = QString::fromUtf8(english);
    return L10n::text(text, text);
}

KitCheckBox *makeSwitch(const QString &text, QWidget *parent)
{
    auto *box = new KitCheckBox(parent);
    box->setText(text);
    box->setFont(RailPainting::font(11, QFont::Bold));
    return box;
}

// Painter for the priority segments. The half-unit inset keeps the 0.8-wide outline, which reaches
// 0.4 to either side of the path, inside the button's bounds.
void paintSegment(QPainter &painter, const QRectF &bounds, const KitButton &button, TovikColorScheme scheme)
{
    const QColor tint = RailModulePresentation::tint(RailModule::reminders);
    const QPainterPath shape = RailPainting::roundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 7);
    painter.fillPath(shape, button.isChecked() ? RailPainting::withOpacity(tint, 0.22)
                                               : RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), 0.5));
    painter.setPen(QPen(button.isChecked() ? RailPainting::withOpacity(tint, 0.4)
                                           : RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.3),
                        0.8));
    painter.drawPath(shape);
    painter.setFont(RailPainting::font(10, QFont::Bold));
    painter.setPen(button.isChecked() ? TovikStyle::text().resolved(scheme) : TovikStyle::secondaryText().resolved(scheme));
    painter.drawText(bounds, Qt::AlignCenter, button.text());
}

} // namespace

ReminderComposer::ReminderComposer(QWidget *parent)
    : QWidget(parent)
    , m_title(new KitTextField(this))
    , m_notes(new KitTextField(this))
    , m_dateSwitch(makeSwitch(label("Date"), this))
    , m_timeSwitch(makeSwitch(label("Time"), this))
    , m_datePicker(new KitDateField(this))
    , m_timePicker(new KitTimeField(this))
    , m_url(new KitTextField(this))
    , m_flag(nullptr)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("reminders.composer"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(9);

    m_title->setObjectName(QStringLiteral("reminders.title"));
    m_title->setPlaceholderText(label("What needs to be done?"));
    m_notes->setObjectName(QStringLiteral("reminders.notes"));
    m_notes->setPlaceholderText(label("Notes"));
    column->addWidget(m_title);
    column->addWidget(m_notes);

    m_datePicker->setFixedWidth(148);
    m_timePicker->setFixedWidth(108);
    m_dateSwitch->setObjectName(QStringLiteral("reminders.date"));
    m_timeSwitch->setObjectName(QStringLiteral("reminders.time"));
    // The pickers share a column and, reading left to right in every
    // language, start at its left edge: one x for both.
    auto *dates = new QGridLayout;
    dates->setVerticalSpacing(8);
    dates->setHorizontalSpacing(10);
    dates->setColumnMinimumWidth(1, 6);
    dates->setColumnStretch(1, 1);
    int line = 0;
    for (const auto &[toggle, picker] :
         {std::pair<KitCheckBox *, QWidget *>{m_dateSwitch, m_datePicker}, {m_timeSwitch, m_timePicker}}) {
        dates->addWidget(toggle, line, 0, Qt::AlignVCenter | Qt::AlignLeading);
        // Both pickers share a column as wide as the date picker, 148. Without AlignAbsolute, Qt
        // would turn left into right in a right-to-left layout, and the 108-wide time picker would
        // start 40 further right.
        dates->addWidget(picker, line, 2, Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute);
        ++line;
    }
    column->addLayout(dates);

    auto *linkRow = new QHBoxLayout;
    linkRow->setSpacing(8);
    m_url->setObjectName(QStringLiteral("reminders.url"));
    m_url->setPlaceholderText(label("URL"));
    linkRow->addWidget(m_url, 1);
    m_flag = new KitButton(
        QSize(28, 28),
        [](QPainter &painter, const QRectF &bounds, const KitButton &button, TovikColorScheme scheme) {
            const QColor colour = button.isChecked() ? RailModulePresentation::tint(RailModule::reminders)
                                                     : TovikStyle::secondaryText().resolved(scheme);
            RailPainting::drawSymbol(painter, button.symbol(), bounds, 13, colour);
        },
        this);
    m_flag->setObjectName(QStringLiteral("reminders.flag"));
    m_flag->setCheckable(true);
    m_flag->setToolTip(label("Flag"));
    linkRow->addWidget(m_flag);
    column->addLayout(linkRow);

    auto *priorityRow = new QHBoxLayout;
    priorityRow->setSpacing(4);
    const char *segments[] = {"None", "Low", "Med", "High"};
    // segments and priorities run in parallel, so the index ties the word to the stored value:
    // index 3 reads High and stores 1. Reordering one without the other would store the wrong
    // priority.
    for (size_t index = 0; index < m_priority.size(); ++index) {
        auto *segment = new KitButton(QSize(0, 24), paintSegment, this);
        segment->setText(label(segments[index]));
        segment->setCheckable(true);
        segment->setObjectName(QStringLiteral("reminders.priority.%1").arg(priorities[index]));
        priorityRow->addWidget(segment, 1);
        m_priority[index] = segment;
        // A click on a checkable button toggles it first, so pressing the chosen segment again
        // would uncheck it. edited() runs showDraft(), which checks the segment matching
        // m_draft.priority and unchecks the others, so the four act as one exclusive choice
        // without a button group.
        connect(segment, &QAbstractButton::clicked, this, [this, index] {
            m_draft.priority = priorities[index];
            edited();
        });
    }
    column->addLayout(priorityRow);

    // textEdited fires for the user's typing, not for setText(), so text put in by showDraft()
    // does not come back as an edit.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_draft.title = text;
        edited();
    });
    connect(m_title, &QLineEdit::returnPressed, this, &ReminderComposer::submitted);
    connect(m_notes, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_draft.notes = text;
        edited();
    });
    connect(m_url, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_draft.url = text;
        edited();
    });
    // clicked carries the new checked state and is not emitted by setChecked(), which is why
    // showDraft() can set both switches without blocking their signals.
    connect(m_dateSwitch, &QAbstractButton::clicked, this, &ReminderComposer::setHasDate);
    connect(m_timeSwitch, &QAbstractButton::clicked, this, &ReminderComposer::setHasTime);
    connect(m_flag, &QAbstractButton::clicked, this, [this](bool checked) {
        m_draft.isFlagged = checked;
        edited();
    });
    // Replaces the day and keeps the time of day: 3 May 09:30 with 7 May picked becomes 7 May
    // 09:30. The time picker's handler does the reverse. Both work in local time, which is what
    // the pickers show.
    connect(m_datePicker, &QDateTimeEdit::dateChanged, this, [this](QDate date) {
        m_draft.dueDate = QDateTime(date, m_draft.dueDate.toLocalTime().time());
        edited();
    });
    connect(m_timePicker, &QDateTimeEdit::timeChanged, this, [this](QTime time) {
        m_draft.dueDate = QDateTime(m_draft.dueDate.toLocalTime().date(), time);
        edited();
    });
    showDraft();
}

void ReminderComposer::setDraft(const ReminderDraft &draft)
{
    m_draft = draft;
    showDraft();
}

void ReminderComposer::setHasDate(bool hasDate)
{
    m_draft.hasDate = hasDate;
    edited();
}

// Both flags are set before edited(), so listeners get one draftChanged() with a consistent draft.
// Switching the time off leaves hasDate alone.
void ReminderComposer::setHasTime(bool hasTime)
{
    m_draft.hasTime = hasTime;
    if (hasTime)
        m_draft.hasDate = true;
    edited();
}

// Call this after changing m_draft. The controls are brought in line before the signal goes out,
// so a listener finds the same values in the draft and in the controls.
void ReminderComposer::edited()
{
    showDraft();
    Q_EMIT draftChanged();
}

void ReminderComposer::showDraft()
{
    // setDate() and setTime() emit their change signals for changes made in code too. Unblocked,
    // the picker handlers would answer setDraft() with draftChanged(), and edited() would re-enter
    // this method.
    const QSignalBlocker blockTitle(m_title), blockNotes(m_notes), blockUrl(m_url), blockDate(m_datePicker),
        blockTime(m_timePicker);
    // setText() moves the cursor to the end and drops the undo history. While the user types,
    // field and draft already agree, so the comparison keeps the cursor where it is.
    if (m_title->text() != m_draft.title)
        m_title->setText(m_draft.title);
    if (m_notes->text() != m_draft.notes)
        m_notes->setText(m_draft.notes);
    if (m_url->text() != m_draft.url)
        m_url->setText(m_draft.url);
    m_dateSwitch->setChecked(m_draft.hasDate);
    m_timeSwitch->setChecked(m_draft.hasTime);
    const QDateTime local = m_draft.dueDate.toLocalTime();
    m_datePicker->setDate(local.date());
    m_timePicker->setTime(local.time());
    m_datePicker->setEnabled(m_draft.hasDate);
    m_timePicker->setEnabled(m_draft.hasTime);
    m_flag->setChecked(m_draft.isFlagged);
    m_flag->setSymbol(m_draft.isFlagged ? QStringLiteral("flag.fill") : QStringLiteral("flag"));
    // A priority outside the four values, such as 3, leaves the segments all unchecked.
    for (size_t index = 0; index < m_priority.size(); ++index)
        m_priority[index]->setChecked(priorities[index] == m_draft.priority);
}

void ReminderComposer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QPainterPath shape = RailPainting::roundedRect(QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4), 14);
    // The fill depends on the colour scheme, so it is settled at paint time. A widget paints
    // before its children, so the check boxes can find the new value in the same pass.
    const QColor fill = RailPainting::withOpacity(TovikStyle::surface().resolved(scheme), 0.46);
    // The check boxes read their outlines against it.
    if (property(KitPalette::groundProperty).value<QColor>() != fill)
        setProperty(KitPalette::groundProperty, fill);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.28), 0.8));
    painter.drawPath(shape);
}
