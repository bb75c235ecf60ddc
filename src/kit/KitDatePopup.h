#pragma once

#include <QDate>
#include <QPointer>
#include <QWidget>

class KitCalendar;

// The calendar a date field opens, laid over the window the field lies in:
// on the rounded ground of the field's look, outlined and shadowed, of one
// size in every language, under the field with its trailing edge on the
// field's (mirrored when the interface reads right to left) and kept within
// the window. A click on a day picks it and closes; Escape or a click
// elsewhere closes.
class KitDatePopup : public QWidget
{
    Q_OBJECT
public:
    // Room around the calendar, inside the outline.
    static constexpr int padding = 6;
    // Between the field's lower edge and the pop-up.
    static constexpr int gap = 4;
    static constexpr double cornerRadius = 12;
    // A widget (a card) holds under it the part of it (a QRect in its own
    // coordinates) that the pop-ups of the fields inside it keep to where
    // they fit; without one, the field's window.
    static constexpr char boundsProperty[] = "kitPopupBounds";

    explicit KitDatePopup(QWidget *field);

    KitCalendar *calendar() const { return m_calendar; }
    // Shows the field's date and lays the pop-up over the field's window.
    void open();

    // Where a pop-up of a size lies for a field (all in the window's
    // coordinates): below the field, on the card's bounds or else in the
    // window, or above it where the room below is short in both, its
    // trailing edge on the field's.
    static QRect placement(const QRect &field, const QSize &size, const QRect &bounds, const QRect &window,
                           bool rightToLeft);

Q_SIGNALS:
    void picked(QDate date);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool holds(const QObject *object) const;

    QPointer<QWidget> m_field;
    KitCalendar *m_calendar;
};
