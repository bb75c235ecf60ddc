#pragma once

#include <QStringList>
#include <QWidget>

// The attendees of an event as overlapping initials circles: the first
// three, each above the next, and a "+n" circle beneath them for the rest,
// counted from every attendee the event names (a meeting of thousands has
// only four initials to show).
class AttendeeInitialsStack : public QWidget
{
    Q_OBJECT
public:
    explicit AttendeeInitialsStack(const QStringList &initials, qsizetype attendeeCount = 0, QWidget *parent = nullptr);

    // How many circles show, the "+n" one included.
    int circleCount() const;
    // The "+n" text, empty without one.
    QString overflowText() const;
    static QColor attendeeFill(int position);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The "+n" circle widens into a capsule where its number needs more
    // room than a circle leaves beside the one above it.
    double overflowWidth() const;

    QStringList m_initials;
    qsizetype m_attendeeCount = 0;
};
