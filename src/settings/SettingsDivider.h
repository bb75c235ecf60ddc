#pragma once

#include <QWidget>

// The line between two rows of a card, starting where an information
// row's texts begin.
class SettingsDivider : public QWidget
{
    Q_OBJECT
public:
    static constexpr int leadingInset = 40;

    explicit SettingsDivider(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
