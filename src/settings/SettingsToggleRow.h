#pragma once

#include <QColor>
#include <QWidget>

class KitSwitch;

// A label on the leading side and a switch on the trailing side. Only a
// click on the switch changes it (toggled by the user: clicked(bool)).
class SettingsToggleRow : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsToggleRow(QWidget *label, QWidget *parent = nullptr);

    KitSwitch *switchButton() const { return m_switch; }
    QWidget *label() const { return m_label; }
    // Sets the switch from the model without announcing a click.
    void setChecked(bool on);
    bool isChecked() const;

Q_SIGNALS:
    void clicked(bool on);

private:
    QWidget *m_label;
    KitSwitch *m_switch;
};
