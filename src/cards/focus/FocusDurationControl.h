#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class FocusMinuteButton;
class FocusMinutesCapsule;
class QAbstractButton;

// The row under the focus ring: minus, the focus length in a capsule that
// starts editing when clicked, and plus; all three locked together.
class FocusDurationControl : public QWidget
{
    Q_OBJECT
public:
    explicit FocusDurationControl(QWidget *parent = nullptr);

    std::function<void()> decrement;
    std::function<void()> increment;
    std::function<void()> beginEditing;

    void setMinutes(int minutes);
    void setTint(const QColor &tint);
    void setDisabled(bool disabled);

    FocusMinuteButton *minusButton() const { return m_minus; }
    FocusMinuteButton *plusButton() const { return m_plus; }
    QAbstractButton *minutesCapsule() const;
    // The capsule's text ("25 min").
    QString minutesText() const;

private:
    FocusMinuteButton *m_minus;
    FocusMinutesCapsule *m_capsule;
    FocusMinuteButton *m_plus;
};
