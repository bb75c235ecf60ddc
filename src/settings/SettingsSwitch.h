#pragma once

#include <QAbstractButton>
#include <QColor>

// A switch-style toggle: a pill with a sliding knob, filled with its tint
// while on. Only a click changes it and emits clicked(); setChecked() from
// the model emits nothing the page listens to.
class SettingsSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SettingsSwitch(QWidget *parent = nullptr);

    // An invalid tint uses the theme's accent.
    void setTint(const QColor &tint);
    QSize sizeHint() const override { return QSize(40, 22); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_tint;
};
