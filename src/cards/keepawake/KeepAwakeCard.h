#pragma once

#include "base/ScheduledWork.h"

#include <QWidget>

#include <optional>

class AppState;
class KitText;
class KeepAwakeHero;
class KeepAwakeManager;
class KeepAwakePowerRow;
class QLineEdit;
class KitButton;

// The Keep Awake module's card: a length in days, hours and minutes, start,
// renew and stop, the countdown ring and the power line. The session is the
// manager's; the card only reads it and asks it to start or stop.
class KeepAwakeCard : public QWidget
{
    Q_OBJECT
public:
    explicit KeepAwakeCard(AppState &state, QWidget *parent = nullptr);

    // Reads the power sources afresh and puts the configured length into
    // the fields; runs each time the card comes on screen.
    void appear();

    // The seconds the three fields give, or none.
    std::optional<double> typedDuration() const;
    QString footerText() const;
    bool footerIsError() const;

    QLineEdit *daysField() const { return m_days; }
    QLineEdit *hoursField() const { return m_hours; }
    QLineEdit *minutesField() const { return m_minutes; }
    QWidget *durationBox() const { return m_durationBox; }
    KitButton *startButton() const { return m_start; }
    KitButton *stopButton() const { return m_stop; }
    KitButton *renewButton() const { return m_renew; }
    KitText *invalidCaption() const { return m_invalid; }
    KitText *footer() const { return m_footer; }
    KeepAwakeHero *hero() const { return m_hero; }
    KeepAwakePowerRow *powerRow() const { return m_powerRow; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void startTyped();
    void revealFooter();
    void followSession();
    QLineEdit *durationField(const QString &title, QWidget *column);

    AppState &m_state;
    KeepAwakeManager &m_manager;
    KeepAwakeHero *m_hero;
    QWidget *m_durationBox;
    QLineEdit *m_days;
    QLineEdit *m_hours;
    QLineEdit *m_minutes;
    KitButton *m_start;
    KitText *m_invalid;
    QWidget *m_activeButtons;
    KitButton *m_stop;
    KitButton *m_renew;
    KeepAwakePowerRow *m_powerRow;
    KitText *m_footer;
    ScheduledWork m_heroTimer;
    // A start was asked for and has not been answered yet.
    bool m_startAsked = false;
};
