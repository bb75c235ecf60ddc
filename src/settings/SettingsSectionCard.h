#pragma once

#include <QWidget>

class QVBoxLayout;

// The glass card a titled page section sits on: its rows stacked with
// spacing 12 and padding 14 at corner radius 16, or, wide, with spacing 22,
// padding 28 x 26 at corner radius 24.
class SettingsSectionCard : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsSectionCard(bool wide = false, QWidget *parent = nullptr);

    QVBoxLayout *rows() const { return m_rows; }
    double cornerRadius() const { return m_wide ? 24 : 16; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_wide;
    QVBoxLayout *m_rows;
};
