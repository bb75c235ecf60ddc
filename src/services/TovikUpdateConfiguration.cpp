#include "TovikUpdateConfiguration.h"

std::optional<TovikUpdateConfiguration> TovikUpdateConfiguration::make(const std::optional<QString> &feedURLString,
                                                                       const std::optional<QString> &publicKey)
{
    if (!feedURLString)
        return std::nullopt;
    const QUrl url(*feedURLString, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != u"https" || url.host().isEmpty())
        return std::nullopt;
    if (!publicKey)
        return std::nullopt;
    const QString key = publicKey->trimmed();
    if (key.isEmpty())
        return std::nullopt;
    return TovikUpdateConfiguration{url, key};
}
