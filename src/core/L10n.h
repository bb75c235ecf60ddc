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

// A count with its noun ("1 web wallpaper", "3 web wallpapers"): the
// template follows the plural form that the count takes in the interface
// language. The table's entry "<key>#<form>" is taken, else "<key>#other",
// else "<key>"; in English englishOne serves exactly one and englishOther
// every other count. The arguments are formatted as format() does; without
// any, the count is the one argument. A form may leave the number out
// ("one minute"). Every text that shows a number with its noun goes
// through here.
QString plural(const QString &key, long long count, const QString &englishOne, const QString &englishOther,
               std::initializer_list<Argument> arguments = {});

// The plural form of a count in a language, by the CLDR rules: "zero",
// "one", "two", "few", "many" or "other" (English knows one and other,
// Arabic all six).
QString pluralForm(const QString &languageCode, long long count);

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
