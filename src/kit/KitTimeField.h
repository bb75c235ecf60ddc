#pragma once

#include <QTimeEdit>

// A time-of-day field in the look it lies in. Its parts read left to right in every language.
class KitTimeField : public QTimeEdit
{
    Q_OBJECT
public:
    explicit KitTimeField(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    QString textFromDateTime(const QDateTime &dateTime) const override;

private:
    void placeEditor();
};
