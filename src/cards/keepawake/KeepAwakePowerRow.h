#pragma once

#include "services/KeepAwakePowerSnapshot.h"

#include <QWidget>

// Under the Keep Awake buttons: mains or battery, the battery level, the
// estimated time left and, when on, the power saver.
class KeepAwakePowerRow : public QWidget
{
    Q_OBJECT
public:
    explicit KeepAwakePowerRow(QWidget *parent = nullptr);

    void setPower(const KeepAwakePowerSnapshot &power);
    const KeepAwakePowerSnapshot &power() const { return m_power; }

    QString sourceText() const;
    QString levelText() const;
    // The lines the box shows, top to bottom: source and level, estimate,
    // and the power saver only while it is on.
    int lineCount() const { return m_power.isLowPowerModeEnabled ? 3 : 2; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KeepAwakePowerSnapshot m_power;
};
