#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class FocusTimeButton;
class QLineEdit;

// The focus timer's dial: the elapsed share of the period as an arc that
// starts at twelve o'clock and runs clockwise, the remaining time in the
// middle and the period's name under it. While the length is edited the
// time becomes a text field: Return commits, Escape cancels; which of them
// ends editing is the card's decision.
class FocusTimerRing : public QWidget
{
    Q_OBJECT
public:
    explicit FocusTimerRing(QWidget *parent = nullptr);

    std::function<void()> commitDuration;
    std::function<void()> cancelDuration;
    std::function<void()> beginEditingDuration;
    // Every edit of the field's text, as typed.
    std::function<void(const QString &)> durationTextEdited;

    void setDisplayTime(const QString &text);
    void setDurationText(const QString &text);
    void setEditingDuration(bool editing);
    void setCanEditDuration(bool canEdit);
    void setProgress(double progress);
    void setTint(const QColor &tint);
    void setModeTitle(const QString &title);

    double progress() const { return m_progress; }
    const QString &modeTitle() const { return m_modeTitle; }
    bool isEditingDuration() const { return m_editing; }
    FocusTimeButton *timeButton() const { return m_time; }
    QLineEdit *durationField() const { return m_field; }

    static constexpr int side = 214;
    static constexpr double dialDiameter = 204;
    static constexpr double lineWidth = 11;

    QSize sizeHint() const override { return QSize(side, side); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FocusTimeButton *m_time;
    QLineEdit *m_field;
    double m_progress = 0;
    QColor m_tint;
    QString m_modeTitle;
    bool m_editing = false;
};
