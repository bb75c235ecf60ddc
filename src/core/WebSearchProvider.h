#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// A site the web-search bar can search; the template holds "{query}".
struct WebSearchProvider
{
    QString id;
    QString title;
    QString searchURLTemplate;
    bool isBuiltIn = false;

    friend bool operator==(const WebSearchProvider &, const WebSearchProvider &) = default;

    static inline const QString queryPlaceholder = QStringLiteral("{query}");

    static const QList<WebSearchProvider> &defaults();
    static WebSearchProvider google();

    QJsonValue toJson() const;
    static std::optional<WebSearchProvider> fromJson(const QJsonValue &value);
};
