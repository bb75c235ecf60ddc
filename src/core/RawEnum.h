#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

// Stored enumerations keep their case name as the raw value, compared
// exactly. An enumeration opts in by specialising RawNames with its names
// in declaration order; its enumerators must count up from zero.
template <typename E>
struct RawNames;

template <typename E>
constexpr std::size_t caseCount()
{
    return RawNames<E>::names.size();
}

template <typename E>
QString rawValue(E value)
{
    return QString::fromLatin1(RawNames<E>::names[static_cast<std::size_t>(value)]);
}

template <typename E>
std::optional<E> fromRawValue(QStringView text)
{
    const auto &names = RawNames<E>::names;
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (text == QLatin1StringView(names[index]))
            return static_cast<E>(index);
    }
    return std::nullopt;
}

template <typename E>
constexpr std::array<E, RawNames<E>::names.size()> allCases()
{
    std::array<E, RawNames<E>::names.size()> cases{};
    for (std::size_t index = 0; index < cases.size(); ++index)
        cases[index] = static_cast<E>(index);
    return cases;
}
