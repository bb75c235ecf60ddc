#include "RemoteAppMessageConfiguration.h"

#include "BuildInfo.h"

std::optional<RemoteAppMessageConfiguration>
RemoteAppMessageConfiguration::fromFeedURLString(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(u"https", Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        return std::nullopt;
    return RemoteAppMessageConfiguration{url};
}

std::optional<RemoteAppMessageConfiguration> RemoteAppMessageConfiguration::fromBuild()
{
    const QString configured = QString::fromUtf8(BuildInfo::messageFeedUrl);
    return fromFeedURLString(configured.isEmpty() ? std::nullopt : std::optional<QString>(configured));
}
