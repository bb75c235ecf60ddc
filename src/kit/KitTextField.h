#pragma once

#include <QLineEdit>

// The one-line text field of the cards and the settings, in the look it
// lies in.
class KitTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit KitTextField(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
