#pragma once

#include <memory>

// A handle to work that a Clock will run later. The work is cancelled when
// the handle is cancelled, reassigned or destroyed, so an owner that keeps
// its pending work in a member can never be called back after it is gone.
class ScheduledWork
{
public:
    class Impl
    {
    public:
        virtual ~Impl() = default;
        virtual void cancel() = 0;
        virtual bool isPending() const = 0;
    };

    ScheduledWork() = default;
    explicit ScheduledWork(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
    ScheduledWork(ScheduledWork &&) noexcept = default;
    ScheduledWork &operator=(ScheduledWork &&other) noexcept
    {
        if (this != &other) {
            cancel();
            m_impl = std::move(other.m_impl);
        }
        return *this;
    }
    ScheduledWork(const ScheduledWork &) = delete;
    ScheduledWork &operator=(const ScheduledWork &) = delete;
    ~ScheduledWork() { cancel(); }

    void cancel()
    {
        if (m_impl)
            m_impl->cancel();
        m_impl.reset();
    }
    bool isPending() const { return m_impl && m_impl->isPending(); }

private:
    std::unique_ptr<Impl> m_impl;
};
