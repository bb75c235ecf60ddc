#pragma once

#include "core/RailEnums.h"

#include <QHash>
#include <QList>
#include <QWidget>

class KitText;
class KitSwitch;
class SettingsView;

// Which modules the rail shows: a count, a line on reordering, and two
// fixed columns of one switch per module. Order is changed on the rail
// itself, never here.
class SettingsFeaturesSection : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsFeaturesSection(SettingsView &view, QWidget *parent = nullptr);

    // The two columns, independent of the rail's order.
    static QList<RailModule> leftColumn();
    static QList<RailModule> rightColumn();

    KitSwitch *moduleSwitch(RailModule module) const { return m_switches.value(module); }

private:
    QWidget *featureToggleRow(RailModule module);
    void refresh();

    SettingsView &m_view;
    KitText *m_count = nullptr;
    QHash<RailModule, KitSwitch *> m_switches;
    QWidget *m_todayIcon = nullptr;
};
