#pragma once

#include <QLineEdit>

// A one-line text field in the shared text-field style.
class TovikTextField final : public QLineEdit
{
    Q_OBJECT
public:
    explicit TovikTextField(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
