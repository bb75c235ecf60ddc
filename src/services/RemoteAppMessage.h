#pragma once

#include "platform/PlatformError.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <variant>

// One short message published in the remote feed.
struct RemoteAppMessage
{
    QString id;
    QString title;
    QString body;
    std::optional<int> minimumBuild;
    std::optional<int> maximumBuild;
    std::optional<QDateTime> startsAt;
    std::optional<QDateTime> expiresAt;

    friend bool operator==(const RemoteAppMessage &, const RemoteAppMessage &) = default;

    static constexpr int maximumIDLength = 80;
    static constexpr int maximumTitleLength = 120;
    static constexpr int maximumBodyLength = 1000;

    // Whether the message applies to this build at this moment.
    bool isEligible(int build, const QDateTime &now) const;

    // Decodes the feed's JSON object; texts are trimmed and their lengths
    // counted in user-perceived characters.
    static std::variant<RemoteAppMessage, PlatformError> decode(const QJsonValue &json);
};
