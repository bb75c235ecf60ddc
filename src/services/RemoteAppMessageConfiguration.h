#pragma once

#include <QUrl>

#include <optional>

// Where the remote message feed lives, when the build names one.
struct RemoteAppMessageConfiguration
{
    QUrl feedURL;

    friend bool operator==(const RemoteAppMessageConfiguration &, const RemoteAppMessageConfiguration &) = default;

    // Only an HTTPS address with a host makes a configuration; the text is
    // taken as it stands, not trimmed.
    static std::optional<RemoteAppMessageConfiguration> fromFeedURLString(const std::optional<QString> &text);
    // The build's own feed address (empty when the build supplies none).
    static std::optional<RemoteAppMessageConfiguration> fromBuild();
};
