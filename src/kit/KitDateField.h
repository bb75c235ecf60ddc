#pragma once

#include <QDateEdit>

// A date field in the look it lies in. Its parts (month, day, year) read left to right in every language, and a click opens a calendar.
class KitDateField : public QDateEdit
{
    Q_OBJECT
public:
    explicit KitDateField(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    QString textFromDateTime(const QDateTime &dateTime) const override;
};
