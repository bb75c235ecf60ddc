#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Where updates come from and the key that signs them. Only an https feed
// with a host and a non-blank key make a configuration.
struct TovikUpdateConfiguration
{
    QUrl feedURL;
    QString publicKey; // trimmed, never empty

    static std::optional<TovikUpdateConfiguration> make(const std::optional<QString> &feedURLString,
                                                        const std::optional<QString> &publicKey);

    friend bool operator==(const TovikUpdateConfiguration &, const TovikUpdateConfiguration &) = default;
};
