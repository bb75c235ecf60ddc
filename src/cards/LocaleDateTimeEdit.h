#pragma once

#include <QDateTimeEdit>

// A date or a time field that reads like the rows beside it: the locale's
// abbreviated date or short time (12- or 24-hour as the locale has it), in
// the digits every other number is written in.
class LocaleDateTimeEdit : public QDateTimeEdit
{
    Q_OBJECT

public:
    enum class Kind { date, time };

    explicit LocaleDateTimeEdit(Kind kind, QWidget *parent = nullptr);

protected:
    QString textFromDateTime(const QDateTime &dateTime) const override;
};
