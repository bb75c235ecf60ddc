#pragma once

#include <QString>

#include <initializer_list>
#include <optional>
#include <variant>

// Every user-visible text goes through here. The English text at the call
// site is the fallback and, in English, the whole answer; other languages
// read the string table of their language in the resource bundle.
namespace L10n {

using Argument = std::variant<QString, long long, double>;

QString text(const QString &key, const QString &fallback, const std::optional<QString> &languageCode = std::nullopt);

// printf-style: %@ takes a text, %d/%i/%ld/%u a whole number, %f/%.Nf a
// number, %% a percent sign; %n$ picks an argument by position. Numbers are
// written in the interface language's locale with LocaleNumbers' digits.
// Every inserted value is wrapped in Unicode isolates (FSI ... PDI), so the
// result is display text: compare or store the values, not the result.
QString format(const QString &key, const QString &fallback, std::initializer_list<Argument> arguments);

// The formatting rule alone, for a given locale name.
QString formatWithLocale(const QString &localeName, const QString &templateText,
                         std::initializer_list<Argument> arguments);

// A fixed control text looked up by itself as the key in the application's
// own table (not the resource bundle), in the language the desktop gave
// the application when it started, as the platform's own lookup of literal
// keys does; the key itself where the table has no entry.
QString literal(const QString &key);

// The language the interface is shown in right now ("en", "ar"), after the
// user's choice and, for system, the desktop's preferred languages.
QString effectiveLanguageCode();

} // namespace L10n
