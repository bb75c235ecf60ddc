#pragma once

#include <QWidget>

class AppState;
class FocusDurationControl;
class FocusTimerRing;
class ModuleCard;
class KitButton;
class KitText;
struct PomodoroState;

// The focus module's card: the timer's ring, its length in whole minutes
// (minus, plus or typed into the ring) and start, pause, resume, reset and
// skip. The countdown itself is the state's; every change the card makes
// to the timer is saved at once.
class FocusCard : public QWidget
{
    Q_OBJECT
public:
    explicit FocusCard(AppState &state, QWidget *parent = nullptr);

    // Takes the stored length into the card; runs each time the card comes
    // on screen.
    void appear();

    // The primary button, minus and plus, and the field's commit and cancel.
    void toggleFocus();
    void adjustFocusMinutes(int step);
    void beginDurationEdit();
    void commitDurationText();
    void cancelDurationEdit();
    void reset();
    void skip();

    int focusMinutes() const { return m_focusMinutes; }
    const QString &durationText() const { return m_durationText; }
    bool isEditingDuration() const { return m_isEditingDuration; }
    // Sets the field's text as if typed.
    void setDurationText(const QString &text);

    FocusTimerRing *ring() const { return m_ring; }
    FocusDurationControl *durationControl() const { return m_control; }
    KitButton *primaryButton() const { return m_primary; }
    KitButton *resetButton() const { return m_reset; }
    KitButton *skipButton() const { return m_skip; }
    // Shown while the timer could not be written.
    KitText *saveStatus() const { return m_saveStatus; }

    // What the card shows of a timer record.
    static bool isPausedSession(const PomodoroState &record);
    static double progress(const PomodoroState &record);
    static QString modeTitle(const PomodoroState &record);
    static QString primaryActionTitle(const PomodoroState &record);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    bool isLocked() const;

    AppState &m_state;
    ModuleCard *m_card;
    FocusTimerRing *m_ring;
    FocusDurationControl *m_control;
    KitButton *m_primary;
    KitButton *m_reset;
    KitButton *m_skip;
    KitText *m_saveStatus;
    int m_focusMinutes = 25;
    QString m_durationText = QStringLiteral("25:00");
    bool m_isEditingDuration = false;
    int m_seenStoredMinutes = 0;
};
