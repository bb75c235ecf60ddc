#pragma once

#include "core/ReminderItem.h"
#include "theme/TovikColorScheme.h"

#include <QWidget>

#include <optional>

class AppState;
class KitButton;

// One open reminder in a section of the Reminders card: a tinted icon, the
// title with its priority mark, the due line with link and note marks, the
// first lines of the note, and the button that completes it.
class ReminderRow : public QWidget
{
    Q_OBJECT
public:
    ReminderRow(AppState &state, ReminderItem reminder, QWidget *parent = nullptr);

    const ReminderItem &reminder() const { return m_reminder; }
    KitButton *completionButton() const { return m_completion; }
    bool isPending() const;
    // Follows AppState's pending set.
    void refresh();

    // The parts of the look that depend on the reminder alone.
    static QString iconSymbol(const ReminderItem &reminder);
    static QColor iconTint(const ReminderItem &reminder, TovikColorScheme scheme);
    // The mark after the title and its colour; none for priorities other
    // than 1, 5 and 9.
    static std::optional<QString> prioritySymbol(int priority);
    static QColor priorityColor(int priority, TovikColorScheme scheme);
    // The symbols of the due line, in order.
    static QStringList dueLineSymbols(const ReminderItem &reminder);
    // The note line; empty when there is none.
    static QString notesLine(const ReminderItem &reminder);
    // The due text as the due line shows it at the row's width.
    QString shownDueText() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Layout
    {
        QRectF icon, title, mark, due, notes, button;
    };
    Layout layoutFor(double width) const;
    double dueTextRoom(double lineWidth) const;
    QFont dueTextFont(double lineWidth) const;
    // Whether the due text fits a line at its full size.
    bool dueFits(double lineWidth) const;

    AppState &m_state;
    ReminderItem m_reminder;
    KitButton *m_completion;
};
