#pragma once

#include "NotesServiceError.h"

#include <variant>

// A notes operation's value, or the reason it failed.
template <typename T>
class NotesResult
{
public:
    NotesResult(T value) : m_content(std::move(value)) {}
    NotesResult(NotesServiceError error) : m_content(std::move(error)) {}

    bool succeeded() const { return std::holds_alternative<T>(m_content); }
    const T &value() const { return std::get<T>(m_content); }
    const NotesServiceError &error() const { return std::get<NotesServiceError>(m_content); }

private:
    std::variant<T, NotesServiceError> m_content;
};
