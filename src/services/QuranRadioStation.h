#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// A live radio station: the built-in one or one the user added.
struct QuranRadioStation
{
    QString id;
    QString nameArabic;
    QString nameEnglish;
    QString country;
    QUrl streamURL;
    QList<QUrl> fallbackStreamURLs;
    QString providerName;
    QUrl providerURL;
    QString attributionText;

    friend bool operator==(const QuranRadioStation &, const QuranRadioStation &) = default;

    // Every address to try, the first one first.
    QList<QUrl> streamAddresses() const;

    // A user station from a (trimmed) name and an address.
    static QuranRadioStation custom(const QString &id, const QString &name, const QUrl &address);

    // All nine keys are required.
    QJsonValue toJson() const;
    static std::optional<QuranRadioStation> fromJson(const QJsonValue &value);
};
