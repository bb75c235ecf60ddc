#pragma once

#include "platform/IdleSleepInhibitor.h"

#include <QList>
#include <QSet>
#include <QStringList>

// Hands out numbered assertions, or refuses them, and remembers which are held.
class FakeIdleSleepInhibitor final : public IdleSleepInhibitor
{
public:
    quint32 acquire(const QString &reason) override
    {
        reasons.append(reason);
        if (refuse)
            return 0;
        const quint32 id = ++m_last;
        held.insert(id);
        return id;
    }
    void release(quint32 assertion) override
    {
        released.append(assertion);
        held.remove(assertion);
    }

    bool refuse = false;
    QSet<quint32> held;
    QList<quint32> released;
    QStringList reasons;

private:
    quint32 m_last = 0;
};
