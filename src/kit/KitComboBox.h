#pragma once

#include <QComboBox>

// A drop-down in the look of the kit's fields: the field's ground and
// outline, its font and text colour, and a chevron at the trailing end, in
// either look and either direction. The list it opens follows the look
// through the application's palette.
class KitComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit KitComboBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};
