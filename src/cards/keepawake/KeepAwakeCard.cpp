/*
 * Builds the card and keeps its widgets in step with the session manager. Clicks and the Return
 * key only ask the manager to start or stop; the outcome comes back through its two signals. Those
 * signals and every edit of a field run refresh(), which works out visibility, locking and footer
 * anew from the manager's state and the typed text. While a session runs, a one-second timer moves
 * the countdown between refreshes.
 */
#include "cards/keepawake/KeepAwakeCard.h"

#include "kit/KitBox.h"
#include "cards/CardFonts.h"
#include "kit/KitText.h"
#include "cards/keepawake/KeepAwakeHero.h"
#include "cards/keepawake/KeepAwakePowerRow.h"
#include "core/L10n.h"
#include "base/Clock.h"
#include "rail/ModuleCard.h"
#include "kit/RailPainting.h"
#include "kit/KitButton.h"
#include "kit/KitField.h"
#include "kit/KitTextField.h"
#include "services/KeepAwakeDuration.h"
#include "services/KeepAwakeManager.h"
#include "state/AppState.h"
#include "theme/NamedColor.h"
#include "theme/TovikStyle.h"
#include "core/LocaleNumbers.h"

#include <QGraphicsOpacityEffect>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include <chrono>

namespace {

// The English wording is passed as the lookup key too, so rewording a string at a call site also
// changes the key it is looked up by.
QString englishKeyed(const QString &text)
{
    return L10n::text(text, text);
}

const QString invalidDurationText = QStringLiteral("Enter a duration between 1 minute and 7 days.");

} // namespace

// The three fields stay null until the loop in the body makes them. Nothing here sets their text,
// so no textChanged can run refresh(), which reads all three, before they exist. The refresh() at
// the end needs every member in place.
KeepAwakeCard::KeepAwakeCard(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_manager(state.keepAwakeManager())
    , m_hero(new KeepAwakeHero)
    , m_durationBox(KitBox::raised())
    , m_days(nullptr)
    , m_hours(nullptr)
    , m_minutes(nullptr)
    , m_start(new KitButton(KitButton::Kind::primary, QString(), englishKeyed(QStringLiteral("Start Awake"))))
    , m_invalid(new KitText(englishKeyed(invalidDurationText), CardFonts::caption(), NamedColor::red()))
    , m_activeButtons(new QWidget)
    , m_stop(new KitButton(KitButton::Kind::secondary, QString(),
                                   L10n::text(QStringLiteral("awake.stop"), QStringLiteral("Stop"))))
    , m_renew(new KitButton(KitButton::Kind::secondary, QString(),
                                    L10n::text(QStringLiteral("Renew"), QStringLiteral("Renew"))))
    , m_powerRow(new KeepAwakePowerRow)
    , m_footer(new KitText(QString(), CardFonts::caption(QFont::DemiBold), TovikStyle::secondaryText()))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new ModuleCard(L10n::text(QStringLiteral("Awake"), QStringLiteral("Awake")), QStringLiteral("eye"));
    outer->addWidget(card);

    auto *column = new QWidget;
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(13);
    stack->addWidget(m_hero);

    // The length, in three columns that share the width.
    auto *box = new QVBoxLayout(m_durationBox);
    box->setContentsMargins(KitBox::raisedPadding, KitBox::raisedPadding, KitBox::raisedPadding, KitBox::raisedPadding);
    box->setSpacing(9);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(5);
    auto *clock = new KitText(QString(), RailPainting::font(12, QFont::Bold), TovikStyle::secondaryText());
    clock->setText(englishKeyed(QStringLiteral("Duration")));
    clock->setSymbol(QStringLiteral("clock"));
    heading->addWidget(clock, 1);
    box->addLayout(heading);
    auto *fields = new QHBoxLayout;
    fields->setSpacing(8);
    // The titles are compared in their untranslated form; durationField() translates them for
    // display only.
    for (const QString &title : {QStringLiteral("Days"), QStringLiteral("Hours"), QStringLiteral("Minutes")}) {
        auto *each = new QWidget;
        QLineEdit *field = durationField(title, each);
        if (title == u"Days")
            m_days = field;
        else if (title == u"Hours")
            m_hours = field;
        else
            m_minutes = field;
        fields->addWidget(each, 1);
    }
    box->addLayout(fields);
    stack->addWidget(m_durationBox);
    // Locked while a session runs, and drawn so.
    auto *faded = new QGraphicsOpacityEffect(m_durationBox);
    // The effect is made once and belongs to the box from here on. It starts switched off, so the
    // box is drawn at full strength until refresh() enables it for a running session.
    faded->setOpacity(0.5);
    faded->setEnabled(false);
    m_durationBox->setGraphicsEffect(faded);

    m_start->setSymbol(QStringLiteral("eye.fill"));
    m_start->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    stack->addWidget(m_start);
    m_invalid->setMaxLines(0);
    stack->addWidget(m_invalid);
    auto *activeRow = new QHBoxLayout(m_activeButtons);
    activeRow->setContentsMargins(0, 0, 0, 0);
    activeRow->setSpacing(8);
    m_stop->setSymbol(QStringLiteral("stop.fill"));
    m_renew->setSymbol(QStringLiteral("arrow.clockwise"));
    for (KitButton *button : {m_stop, m_renew}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        activeRow->addWidget(button, 1);
    }
    stack->addWidget(m_activeButtons);
    stack->addWidget(m_powerRow);
    m_footer->setMaxLines(0);
    stack->addWidget(m_footer);
    card->contentLayout()->addWidget(column);

    connect(m_start, &QAbstractButton::clicked, this, &KeepAwakeCard::startTyped);
    connect(m_stop, &QAbstractButton::clicked, this, [this] { m_manager.stop(false); });
    // Renew takes the manager's configured length rather than the text of the fields, which are
    // locked at that point.
    connect(m_renew, &QAbstractButton::clicked, this, [this] { m_manager.start(m_manager.configuredDuration()); });
    // One change may raise both signals. refresh() sets everything from the current state, so a
    // second run arrives at the same result.
    connect(&m_manager, &KeepAwakeManager::changed, this, &KeepAwakeCard::refresh);
    connect(&m_manager, &KeepAwakeManager::sessionChanged, this, &KeepAwakeCard::refresh);
    // Puts the widgets into a state that fits the manager before the card is first shown; until
    // then Start, Stop and Renew would all count as visible.
    refresh();
}

// Fills the given column with a field above its caption and returns the field. The column's layout
// makes both its children, so the caller keeps only a plain pointer.
QLineEdit *KeepAwakeCard::durationField(const QString &title, QWidget *column)
{
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(5);
    auto *field = new KitTextField;
    field->setPlaceholderText(englishKeyed(title));
    field->setAccessibleName(englishKeyed(title));
    field->setAlignment(Qt::AlignCenter);
    field->setFont(RailPainting::font(16, QFont::DemiBold));
    // As tall as the card's other fields: the larger digits take the room
    // the padding leaves, as a stock rounded field's do, and the Start
    // button stays in sight when the card opens.
    const QMargins padding = KitField::padding().toMargins();
    field->setTextMargins(padding.left(), 0, padding.right(), 0);
    field->setFixedHeight(KitField::height());
    field->setMinimumWidth(40);
    // Typing re-evaluates the length at once, so the Start button and the red hint follow each
    // keystroke.
    connect(field, &QLineEdit::textChanged, this, &KeepAwakeCard::refresh);
    // Return starts a session of the typed length, unless one runs.
    connect(field, &QLineEdit::returnPressed, this, [this] {
        if (!m_manager.isActive())
            startTyped();
    });
    stack->addWidget(field);
    auto *caption = new KitText(englishKeyed(title), RailPainting::font(10, QFont::DemiBold), TovikStyle::secondaryText());
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    stack->addWidget(caption);
    return field;
}

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored. Skipping them keeps a half-typed length from being replaced by the configured one.
void KeepAwakeCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        appear();
}

void KeepAwakeCard::appear()
{
    m_manager.refreshPower();
    // Part minutes are dropped, then the rest is split by days and hours. 95400 seconds are 1590
    // minutes: 1590 / 1440 gives 1 day, the remaining 150 / 60 gives 2 hours, and 1590 % 60 gives
    // 30 minutes. Each setText below that changes a field runs refresh() with the fields partly
    // filled; the last call settles it.
    const long long minutes = static_cast<long long>(m_manager.configuredDuration() / 60);
    m_days->setText(LocaleNumbers::count(minutes / 1440));
    m_hours->setText(LocaleNumbers::count(minutes % 1440 / 60));
    m_minutes->setText(LocaleNumbers::count(minutes % 60));
    // A setText that leaves the text as it was emits no signal, so the refresh is also asked for
    // directly.
    refresh();
}

// Both refresh() and startTyped() ask here, so the Start button is enabled for exactly the lengths
// that a start accepts.
std::optional<double> KeepAwakeCard::typedDuration() const
{
    return KeepAwakeDuration::seconds(m_days->text(), m_hours->text(), m_minutes->text());
}

// Does nothing when the fields give no valid length. Return in a field gets here without passing
// the Start button, so the check can't be left to the button's enabled state.
void KeepAwakeCard::startTyped()
{
    if (const std::optional<double> seconds = typedDuration()) {
        // Raised before the call, so that a signal sent from inside start() already finds it when
        // refresh() runs.
        m_startAsked = true;
        m_manager.start(*seconds);
    }
}

void KeepAwakeCard::revealFooter()
{
    // The footer lies below the power row, often out of sight in the panel:
    // a start that fails says so where the click can see it.
    for (QWidget *each = parentWidget(); each; each = each->parentWidget()) {
        // The nearest scroll area above the card is the one that scrolls; without one the walk
        // ends at the top and nothing happens.
        if (auto *area = qobject_cast<QScrollArea *>(each)) {
            area->ensureWidgetVisible(m_footer, 0, 16);
            return;
        }
    }
}

// A message from the manager takes the place of the hint, whether it is an error or not. The hint
// depends only on the power source.
QString KeepAwakeCard::footerText() const
{
    if (!m_manager.statusMessage().isEmpty())
        return m_manager.statusMessage();
    return m_manager.isConnectedToPower()
               ? englishKeyed(QStringLiteral("Best for long agent runs. The display can still turn off."))
               : englishKeyed(QStringLiteral("Plug in for long runs. Battery estimates can change with workload."));
}

bool KeepAwakeCard::footerIsError() const
{
    return m_manager.statusIsError();
}

// Updates the hero at once, then matches the timer to the session. It runs on every refresh, so it
// starts a timer only when none is pending; otherwise each keystroke or signal would begin
// another.
void KeepAwakeCard::followSession()
{
    const Clock &clock = *m_state.ports().clock;
    m_hero->setSession(m_manager.session(), clock.now());
    // The countdown moves once a second while a session runs.
    if (m_manager.session() && !m_heroTimer.isPending()) {
        m_heroTimer = m_state.ports().clock->every(std::chrono::seconds(1), [this] {
            // The session is read anew on each tick, so a renewed one shows up without restarting
            // the timer.
            m_hero->setSession(m_manager.session(), m_state.ports().clock->now());
        });
    } else if (!m_manager.session()) {
        m_heroTimer.cancel();
    }
}

// The single place where the card's widgets are brought in line with the manager. It may run at
// any time after construction, and repeatedly.
void KeepAwakeCard::refresh()
{
    followSession();
    const bool active = m_manager.isActive();
    const bool valid = typedDuration().has_value();
    m_durationBox->setEnabled(!active);
    // The effect fades the box while it is enabled, so it goes on exactly when the box itself is
    // disabled.
    m_durationBox->graphicsEffect()->setEnabled(active);
    m_start->setVisible(!active);
    m_start->setEnabled(valid);
    // A running session hides the hint even if the locked fields hold no valid length, since they
    // don't matter until it ends.
    m_invalid->setVisible(!active && !valid);
    m_activeButtons->setVisible(active);
    // Until a reading has arrived there is nothing true to show.
    if (const std::optional<KeepAwakePowerSnapshot> &power = m_manager.power())
        m_powerRow->setPower(*power);
    m_powerRow->setVisible(m_manager.power().has_value());
    // Set before the reveal is queued below, so that the scrolling works with the new text's
    // height.
    m_footer->setText(footerText());
    // The answer to a start: a failure is brought into view once the
    // layout has taken in the new text.
    if (m_startAsked && (active || footerIsError())) {
        // Lowered on the first answer, so later refreshes, such as those from typing, don't scroll
        // the panel again while the error still stands.
        m_startAsked = false;
        if (footerIsError())
            QMetaObject::invokeMethod(this, &KeepAwakeCard::revealFooter, Qt::QueuedConnection);
    }
    // An error outranks the power source. On battery any other text is orange, a plain status
    // message from the manager included.
    if (footerIsError())
        m_footer->setColor(NamedColor::red());
    else if (m_manager.isConnectedToPower())
        m_footer->setColor(TovikStyle::secondaryText());
    else
        m_footer->setColor(NamedColor::orange());
}
