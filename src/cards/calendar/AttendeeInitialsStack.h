#pragma once

#include <QStringList>
#include <QWidget>

// The attendees of an event as overlapping initials circles: the first
// three, each above the next, and a "+n" circle beneath them for the rest.
class AttendeeInitialsStack : public QWidget
{
    Q_OBJECT
public:
    explicit AttendeeInitialsStack(const QStringList &initials, QWidget *parent = nullptr);

    // How many circles show, the "+n" one included.
    int circleCount() const;
    // The "+n" text, empty without one.
    QString overflowText() const;
    static QColor attendeeFill(int position);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_initials;
};
