#pragma once

#include "Slowdown.h"

#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <optional>

// Catches what an asynchronous call hands to its completion. wait() runs
// the event loop until it arrives (the time limit only guards against a
// completion that never comes) and leaves it empty when none came.
template <typename T>
class AsyncResult
{
public:
    std::function<void(T)> callback()
    {
        return [this](T value) {
            ++m_calls;
            m_value.emplace(std::move(value));
            m_loop.quit();
        };
    }

    std::optional<T> &wait(int limitMs = 15000)
    {
        if (!m_value) {
            QTimer::singleShot(scaledMs(limitMs), &m_loop, &QEventLoop::quit);
            m_loop.exec();
        }
        return m_value;
    }

    int calls() const { return m_calls; }

private:
    QEventLoop m_loop;
    std::optional<T> m_value;
    int m_calls = 0;
};
