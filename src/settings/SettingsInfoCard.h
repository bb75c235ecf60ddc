#pragma once

#include <QWidget>

class QVBoxLayout;

// A rounded card on a raised surface with a hairline outline; its rows
// are stacked without spacing.
class SettingsInfoCard : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsInfoCard(QWidget *parent = nullptr);

    void addRow(QWidget *row);
    void addRow(QLayout *row);
    QVBoxLayout *rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_rows;
};
