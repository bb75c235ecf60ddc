#pragma once

#include "platform/IdleSleepInhibitor.h"

#include <QList>
#include <QSet>
#include <QStringList>

// Hands out numbered assertions, or refuses them, and remembers which are
// held. Answers at once, or, while holding, when the test says so.
class FakeIdleSleepInhibitor final : public IdleSleepInhibitor
{
public:
    using Done = std::function<void(quint32)>;

    void acquire(const QString &reason, Done done) override
    {
        reasons.append(reason);
        if (holding)
            waiting.append(std::move(done));
        else
            done(grant());
    }
    void release(quint32 assertion) override
    {
        released.append(assertion);
        held.remove(assertion);
    }

    // Answers the held request at index (the oldest first) as the fake
    // answers now: granted unless refusing.
    void answer(qsizetype index)
    {
        Done done = waiting.takeAt(index);
        done(grant());
    }

    bool refuse = false;
    bool holding = false;
    QList<Done> waiting;
    QSet<quint32> held;
    QList<quint32> released;
    QStringList reasons;

private:
    quint32 grant()
    {
        if (refuse)
            return 0;
        const quint32 id = ++m_last;
        held.insert(id);
        return id;
    }

    quint32 m_last = 0;
};
