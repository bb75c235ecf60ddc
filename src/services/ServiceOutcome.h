#pragma once

#include "platform/PlatformError.h"
#include "core/L10n.h"

#include <type_traits>
#include <utility>
#include <variant>

namespace ServiceOutcomeDetail {
// Found beside the error type at instantiation.
template <typename Error>
QString describe(Error error)
{
    return errorDescription(error);
}
// The service a status line names when its network fails, found beside
// the service's error type ("The weather service").
template <typename Error>
QString service()
{
    if constexpr (std::is_same_v<Error, std::monostate>)
        return L10n::text(QStringLiteral("The service"), QStringLiteral("The service"));
    else
        return serviceName(Error{});
}
} // namespace ServiceOutcomeDetail

// What an asynchronous service call hands to its completion: the value, one
// of the service's own errors (E, described by an errorDescription(E) found
// beside E), or an error passed on from below. Services without errors of
// their own leave E as std::monostate.
template <typename T, typename E = std::monostate>
class ServiceOutcome
{
public:
    ServiceOutcome(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    ServiceOutcome(PlatformError error) : m_state(std::in_place_index<2>, std::move(error)) {}
    template <typename Error = E, typename = std::enable_if_t<!std::is_same_v<Error, std::monostate>>>
    ServiceOutcome(Error error) : m_state(std::in_place_index<1>, error)
    {
    }

    bool ok() const { return m_state.index() == 0; }
    const T &value() const { return std::get<0>(m_state); }
    T &value() { return std::get<0>(m_state); }
    T takeValue() { return std::move(std::get<0>(m_state)); }

    // The service's own error, when that is what happened.
    const E *error() const { return m_state.index() == 1 ? &std::get<1>(m_state) : nullptr; }
    // The error passed on from below, when that is what happened.
    const PlatformError *platformError() const { return m_state.index() == 2 ? &std::get<2>(m_state) : nullptr; }

    // The text a status line shows for a failure; empty on success.
    QString errorDescription() const
    {
        if (const PlatformError *platform = platformError()) {
            if (platform->kind == PlatformError::Kind::transport)
                return networkFailureText(platform->network, ServiceOutcomeDetail::service<E>());
            return platform->description;
        }
        if constexpr (!std::is_same_v<E, std::monostate>) {
            if (const E *own = error())
                return ServiceOutcomeDetail::describe(*own);
        }
        return {};
    }

    // What lies behind a network failure's short text, in the network
    // layer's words (for a tooltip); empty for every other outcome.
    QString errorDetail() const
    {
        const PlatformError *platform = platformError();
        return platform && platform->kind == PlatformError::Kind::transport ? platform->description : QString();
    }

private:
    std::variant<T, E, PlatformError> m_state;
};
