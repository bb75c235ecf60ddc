#include "cards/focus/FocusCard.h"

#include "cards/focus/FocusDurationControl.h"
#include "cards/focus/FocusDurationText.h"
#include "cards/focus/FocusTimerRing.h"
#include "core/L10n.h"
#include "base/Clock.h"
#include "rail/ModuleCard.h"
#include "theme/RailModulePresentation.h"
#include "kit/KitButton.h"
#include "kit/KitPalette.h"
#include "kit/KitText.h"
#include "cards/CardFonts.h"
#include "state/AppState.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString englishKeyed(const QString &text)
{
    return L10n::text(text, text);
}

} // namespace

bool FocusCard::isPausedSession(const PomodoroState &record)
{
    return !record.isRunning && record.remaining > 0 && record.remaining < record.durationOfMode();
}

double FocusCard::progress(const PomodoroState &record)
{
    const double total = std::max(record.durationOfMode(), 1.0);
    const double share = (total - record.remaining) / total;
    if (std::isnan(share))
        return 0;
    return std::clamp(share, 0.0, 1.0);
}

QString FocusCard::modeTitle(const PomodoroState &record)
{
    if (record.remaining <= 0)
        return englishKeyed(QStringLiteral("Complete"));
    return record.mode == PomodoroMode::breakTime ? englishKeyed(QStringLiteral("Break time"))
                                                  : englishKeyed(QStringLiteral("Focus time"));
}

QString FocusCard::primaryActionTitle(const PomodoroState &record)
{
    if (record.isRunning)
        return englishKeyed(QStringLiteral("Pause"));
    if (isPausedSession(record))
        return englishKeyed(QStringLiteral("Resume"));
    if (record.remaining <= 0)
        return englishKeyed(QStringLiteral("Restart"));
    return englishKeyed(QStringLiteral("Start"));
}

FocusCard::FocusCard(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_card(new ModuleCard(QStringLiteral("Focus"), QStringLiteral("timer")))
    , m_ring(new FocusTimerRing)
    , m_control(new FocusDurationControl)
    , m_primary(new KitButton(KitButton::Kind::primary, QString(), QString()))
    , m_reset(new KitButton(KitButton::Kind::secondary, QString(), QString()))
    , m_skip(new KitButton(KitButton::Kind::secondary, QString(), QString()))
    , m_saveStatus(new KitText(CardFonts::caption(QFont::DemiBold), KitPalette::status(StatusTint::failure), 2))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);

    auto *column = new QWidget;
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    stack->addWidget(m_ring, 0, Qt::AlignHCenter);
    stack->addWidget(m_control);
    m_primary->setMinimumWidth(112);
    stack->addWidget(m_primary, 0, Qt::AlignHCenter);
    auto *secondary = new QHBoxLayout;
    secondary->setSpacing(10);
    secondary->addStretch(1);
    m_reset->setSymbol(QStringLiteral("arrow.counterclockwise"));
    m_reset->setToolTip(englishKeyed(QStringLiteral("Reset")));
    m_reset->setAccessibleName(englishKeyed(QStringLiteral("Reset")));
    m_skip->setSymbol(QStringLiteral("forward.end.fill"));
    m_skip->setToolTip(englishKeyed(QStringLiteral("Skip")));
    m_skip->setAccessibleName(englishKeyed(QStringLiteral("Skip")));
    secondary->addWidget(m_reset);
    secondary->addWidget(m_skip);
    secondary->addStretch(1);
    stack->addLayout(secondary);
    m_saveStatus->setObjectName(QStringLiteral("focus.saveStatus"));
    m_saveStatus->setAlignment(Qt::AlignHCenter);
    m_saveStatus->hide();
    stack->addWidget(m_saveStatus);
    m_card->contentLayout()->addWidget(column);

    m_ring->commitDuration = [this] { commitDurationText(); };
    m_ring->cancelDuration = [this] { cancelDurationEdit(); };
    m_ring->beginEditingDuration = [this] { beginDurationEdit(); };
    m_ring->durationTextEdited = [this](const QString &text) { setDurationText(text); };
    m_control->decrement = [this] { adjustFocusMinutes(-1); };
    m_control->increment = [this] { adjustFocusMinutes(1); };
    m_control->beginEditing = [this] { beginDurationEdit(); };
    connect(m_primary, &QAbstractButton::clicked, this, &FocusCard::toggleFocus);
    connect(m_reset, &QAbstractButton::clicked, this, &FocusCard::reset);
    connect(m_skip, &QAbstractButton::clicked, this, &FocusCard::skip);

    m_seenStoredMinutes = FocusDurationText::storedMinutes(m_state.pomodoro().focusDuration);
    connect(&m_state, &AppState::changed, this, [this] {
        const int stored = FocusDurationText::storedMinutes(m_state.pomodoro().focusDuration);
        if (stored != m_seenStoredMinutes) {
            m_seenStoredMinutes = stored;
            m_focusMinutes = stored;
            if (!m_isEditingDuration)
                setDurationText(FocusDurationText::minutesText(stored));
        }
        refresh();
    });
    refresh();
}

void FocusCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        appear();
}

void FocusCard::appear()
{
    m_focusMinutes = FocusDurationText::storedMinutes(m_state.pomodoro().focusDuration);
    m_seenStoredMinutes = m_focusMinutes;
    setDurationText(FocusDurationText::minutesText(m_focusMinutes));
    refresh();
}

bool FocusCard::isLocked() const
{
    return m_state.pomodoro().isRunning || isPausedSession(m_state.pomodoro());
}

void FocusCard::setDurationText(const QString &text)
{
    // Only numbers and ":" stay, at most five of them.
    m_durationText = FocusDurationText::sanitized(text);
    m_ring->setDurationText(m_durationText);
}

void FocusCard::toggleFocus()
{
    m_state.setPomodoroAlertVisible(false);
    const QDateTime now = m_state.ports().clock->now();
    if (m_state.pomodoro().isRunning) {
        PomodoroState record = m_state.pomodoro();
        record.pause(now);
        m_state.setPomodoro(record);
    } else {
        if (!isPausedSession(m_state.pomodoro()))
            commitDurationText();
        PomodoroState record = m_state.pomodoro();
        // A period that has run out starts again from its full length;
        // started at nothing it would end again at the next tick.
        if (record.remaining <= 0)
            record.reset();
        record.start(now);
        m_state.setPomodoro(record);
    }
    m_state.persist();
}

void FocusCard::adjustFocusMinutes(int step)
{
    if (isLocked())
        return;
    const int minutes = std::clamp(m_focusMinutes + step, FocusDurationText::minimumMinutes,
                                   FocusDurationText::maximumMinutes);
    m_focusMinutes = minutes;
    setDurationText(FocusDurationText::minutesText(minutes));
    PomodoroState record = m_state.pomodoro();
    record.setFocusMinutes(minutes);
    m_state.setPomodoro(record);
    m_state.persist();
    refresh();
}

void FocusCard::beginDurationEdit()
{
    if (isLocked())
        return;
    setDurationText(FocusDurationText::minutesText(m_focusMinutes));
    m_isEditingDuration = true;
    refresh();
}

void FocusCard::cancelDurationEdit()
{
    setDurationText(FocusDurationText::minutesText(m_focusMinutes));
    m_isEditingDuration = false;
    refresh();
}

void FocusCard::commitDurationText()
{
    if (isLocked())
        return;
    const std::optional<int> seconds = FocusDurationText::parsedSeconds(m_durationText);
    if (!seconds) {
        cancelDurationEdit();
        return;
    }
    const int minutes = FocusDurationText::committedMinutes(*seconds);
    m_focusMinutes = minutes;
    setDurationText(FocusDurationText::minutesText(minutes));
    m_isEditingDuration = false;
    if (minutes != FocusDurationText::storedMinutes(m_state.pomodoro().focusDuration)) {
        PomodoroState record = m_state.pomodoro();
        record.setFocusMinutes(minutes);
        m_state.setPomodoro(record);
        m_state.persist();
    }
    refresh();
}

void FocusCard::reset()
{
    PomodoroState record = m_state.pomodoro();
    record.reset();
    m_state.setPomodoro(record);
    m_state.persist();
}

void FocusCard::skip()
{
    PomodoroState record = m_state.pomodoro();
    record.skip();
    m_state.setPomodoro(record);
    m_state.persist();
}

void FocusCard::refresh()
{
    const PomodoroState &record = m_state.pomodoro();
    const QColor tint = RailModulePresentation::tint(record.mode == PomodoroMode::breakTime ? RailModule::reminders
                                                                                             : RailModule::focus);
    const bool locked = isLocked();
    m_ring->setDisplayTime(record.displayTime());
    m_ring->setCanEditDuration(!locked);
    m_ring->setProgress(progress(record));
    m_ring->setTint(tint);
    m_ring->setModeTitle(modeTitle(record));
    m_ring->setEditingDuration(m_isEditingDuration);
    m_control->setMinutes(m_focusMinutes);
    m_control->setTint(tint);
    m_control->setDisabled(locked);
    const QString title = primaryActionTitle(record);
    m_primary->setText(title);
    m_primary->setToolTip(title);
    m_primary->setSymbol(record.isRunning ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"));
    const QString unsaved = m_state.unsavedRecordMessage(RailModule::focus);
    m_saveStatus->setText(unsaved);
    m_saveStatus->setVisible(!unsaved.isEmpty());
}
