/*
 * Lays out a given label beside a switch, passes the switch's clicks on as its own signal and lets
 * the model set the state silently.
 */
#include "SettingsToggleRow.h"

#include "kit/KitSwitch.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

SettingsToggleRow::SettingsToggleRow(QWidget *label, QWidget *parent)
    : QWidget(parent), m_label(label), m_switch(new KitSwitch)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(12);
    row->addWidget(label, 1, Qt::AlignVCenter);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    connect(m_switch, &QAbstractButton::clicked, this, &SettingsToggleRow::clicked);
}

void SettingsToggleRow::setChecked(bool on)
{
    // Blocks the toggled() signal that setChecked() would emit, so listeners on the switch don't
    // mistake a model update for input.
    const QSignalBlocker blocker(m_switch);
    m_switch->setChecked(on);
    m_switch->update();
}

bool SettingsToggleRow::isChecked() const
{
    return m_switch->isChecked();
}
