#pragma once

#include <QObject>

// Tells when the machine has woken from sleep. The base class never
// reports anything, which is the right answer where the facility is missing.
class SystemWakeMonitor : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void didWake();
};
