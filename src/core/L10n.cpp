#include "L10n.h"

#include "AppLanguage.h"
#include "LocaleNumbers.h"
#include "StringsTable.h"
#include "base/Preferences.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QLocale>
#include <QMutex>

#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace L10n {

namespace {

const QString bundleRoot = QStringLiteral(":/Amvo_Tovik.bundle");

// The tables are read once per process; a missing bundle or language folder
// simply leaves the English text in place.
const StringsTable *tableFor(const QString &code)
{
    static QMutex mutex;
    static QHash<QString, std::optional<StringsTable>> tables;
    QMutexLocker locker(&mutex);
    auto found = tables.find(code);
    if (found == tables.end())
        found = tables.insert(code, StringsTable::load(bundleRoot + u'/' + code + u".lproj/Localizable.strings"));
    return found->has_value() ? &found->value() : nullptr;
}

QStringList bundleLocalizations()
{
    QStringList codes{QStringLiteral("en")};
    const QStringList folders = QDir(bundleRoot).entryList({QStringLiteral("*.lproj")}, QDir::Dirs);
    for (const QString &folder : folders)
        codes.append(folder.chopped(6));
    return codes;
}

// What the platform would pick for a bundle at launch: the first preferred
// language that the bundle carries, English otherwise.
QString systemLanguageCode()
{
    static const QString code = [] {
        QStringList preferred;
        if (const Preferences *preferences = Preferences::standard()) {
            if (const auto stored = preferences->stringList(AppLanguages::preferredLanguagesKey))
                preferred = *stored;
        }
        if (preferred.isEmpty())
            preferred = QLocale::system().uiLanguages();
        const QStringList available = bundleLocalizations();
        for (const QString &language : preferred) {
            const QString base = language.section(u'-', 0, 0).section(u'_', 0, 0);
            if (available.contains(language))
                return language;
            if (available.contains(base))
                return base;
        }
        return QStringLiteral("en");
    }();
    return code;
}

QString formatValue(const QLocale &locale, const QString &specifier, const Argument &argument)
{
    const QChar conversion = specifier.back();
    if (conversion == u'@') {
        if (const QString *text = std::get_if<QString>(&argument))
            return *text;
        if (const long long *whole = std::get_if<long long>(&argument))
            return LocaleNumbers::count(*whole);
        return LocaleNumbers::latinDigits(locale.toString(std::get<double>(argument)));
    }
    double number = 0;
    if (const long long *whole = std::get_if<long long>(&argument))
        number = double(*whole);
    else if (const double *real = std::get_if<double>(&argument))
        number = *real;
    else
        return std::get<QString>(argument);

    if (conversion == u'f' || conversion == u'F') {
        int precision = 6;
        const qsizetype dot = specifier.indexOf(u'.');
        if (dot >= 0)
            precision = specifier.mid(dot + 1, specifier.size() - dot - 2).toInt();
        return LocaleNumbers::decimal(number, precision, locale);
    }
    // Whole-number conversions, without digit grouping as printf would.
    return LocaleNumbers::count(static_cast<long long>(number));
}

// The language whose table text() reads when no code is given.
QString tableLanguageCode()
{
    if (const std::optional<QString> code = AppLanguages::languageCode(AppLanguages::current(Preferences::standard())))
        return *code;
    return systemLanguageCode();
}

// The locale whose digits and separators format() writes.
QString formattingLocaleName()
{
    switch (AppLanguages::current(Preferences::standard())) {
    case AppLanguage::english: return QStringLiteral("en");
    case AppLanguage::arabic: return QStringLiteral("ar");
    case AppLanguage::system: break;
    }
    return QLocale().name();
}

QString formatArguments(const QString &localeName, const QString &templateText, const std::vector<Argument> &args);

} // namespace

QString pluralForm(const QString &languageCode, long long count)
{
    // ICU's rules are made once per language and kept: the set of
    // languages is the bundle's.
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const icu::PluralRules>> rules;
    QMutexLocker locker(&mutex);
    auto found = rules.find(languageCode);
    if (found == rules.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::shared_ptr<const icu::PluralRules> made(
            icu::PluralRules::forLocale(icu::Locale(languageCode.toLatin1().constData()), status));
        found = rules.insert(languageCode, U_SUCCESS(status) ? made : nullptr);
    }
    if (!*found)
        return count == 1 ? QStringLiteral("one") : QStringLiteral("other");
    const icu::UnicodeString keyword = (*found)->select(int32_t(std::clamp<long long>(count, INT32_MIN, INT32_MAX)));
    return QString(reinterpret_cast<const QChar *>(keyword.getBuffer()), keyword.length());
}

QString plural(const QString &key, long long count, const QString &englishOne, const QString &englishOther,
               std::initializer_list<Argument> arguments)
{
    const QString code = tableLanguageCode();
    QString templateText;
    if (code == u"en") {
        templateText = pluralForm(code, count) == u"one" ? englishOne : englishOther;
    } else {
        const StringsTable *table = tableFor(code);
        const QString form = pluralForm(code, count);
        std::optional<QString> found;
        if (table) {
            found = table->value(key + u'#' + form);
            if (!found)
                found = table->value(key + QStringLiteral("#other"));
            if (!found)
                found = table->value(key);
        }
        templateText = found.value_or(count == 1 ? englishOne : englishOther);
    }
    return formatArguments(formattingLocaleName(), templateText,
                           arguments.size() == 0 ? std::vector<Argument>{Argument(count)} : std::vector<Argument>(arguments));
}

QString effectiveLanguageCode()
{
    const AppLanguage language = AppLanguages::current(Preferences::standard());
    if (const std::optional<QString> code = AppLanguages::languageCode(language))
        return *code;
    return systemLanguageCode();
}

QString literal(const QString &key)
{
    static const std::optional<StringsTable> table = [] {
        const QString code = systemLanguageCode();
        return code == u"en" ? std::nullopt
                             : StringsTable::load(QStringLiteral(":/Amvo.app/") + code + QStringLiteral(".lproj/Localizable.strings"));
    }();
    return table ? table->value(key).value_or(key) : key;
}

QString text(const QString &key, const QString &fallback, const std::optional<QString> &languageCode)
{
    const QString code = languageCode ? *languageCode : tableLanguageCode();
    if (code == u"en")
        return fallback;

    const StringsTable *table = tableFor(code);
    if (!table)
        return fallback;
    return table->value(key).value_or(fallback);
}

namespace {

QString formatArguments(const QString &localeName, const QString &templateText, const std::vector<Argument> &args)
{
    const QLocale locale(localeName);
    QString result;
    result.reserve(templateText.size() + 16);
    std::size_t nextArgument = 0;
    for (qsizetype at = 0; at < templateText.size(); ++at) {
        const QChar c = templateText.at(at);
        if (c != u'%' || at + 1 >= templateText.size()) {
            result.append(c);
            continue;
        }
        if (templateText.at(at + 1) == u'%') {
            result.append(u'%');
            ++at;
            continue;
        }
        // %[n$][flags/width/.precision][l|ll]conversion
        qsizetype end = at + 1;
        std::optional<std::size_t> position;
        qsizetype digitsEnd = end;
        while (digitsEnd < templateText.size() && templateText.at(digitsEnd).isDigit())
            ++digitsEnd;
        if (digitsEnd > end && digitsEnd < templateText.size() && templateText.at(digitsEnd) == u'$') {
            position = templateText.mid(end, digitsEnd - end).toUInt() - 1;
            end = digitsEnd + 1;
        }
        while (end < templateText.size() && QStringView(u"0123456789.-+ #l").contains(templateText.at(end)))
            ++end;
        if (end >= templateText.size()) {
            result.append(templateText.mid(at));
            break;
        }
        const QString specifier = templateText.mid(at, end - at + 1);
        const std::size_t index = position.value_or(nextArgument++);
        // Each value sits in an isolate of its own direction, so that a
        // name or a number never reorders the words of the template around
        // it (an English title in an Arabic sentence, or the reverse).
        if (index < args.size())
            result.append(u'\u2068' + formatValue(locale, specifier, args[index]) + u'\u2069');
        at = end;
    }
    return result;
}

} // namespace

QString formatWithLocale(const QString &localeName, const QString &templateText,
                         std::initializer_list<Argument> arguments)
{
    return formatArguments(localeName, templateText, std::vector<Argument>(arguments));
}

QString format(const QString &key, const QString &fallback, std::initializer_list<Argument> arguments)
{
    return formatWithLocale(formattingLocaleName(), text(key, fallback), arguments);
}

} // namespace L10n
