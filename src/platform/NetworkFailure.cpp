#include "NetworkFailure.h"

#include "core/L10n.h"

QString networkFailureText(NetworkFailure failure, const QString &service)
{
    switch (failure) {
    case NetworkFailure::offline:
        return L10n::text(QStringLiteral("No internet connection."), QStringLiteral("No internet connection."));
    case NetworkFailure::noAnswer:
        return L10n::format(QStringLiteral("network.noAnswer"), QStringLiteral("%@ did not answer."), {service});
    case NetworkFailure::insecure:
        return L10n::format(QStringLiteral("network.insecure"), QStringLiteral("%@ could not be reached securely."),
                            {service});
    case NetworkFailure::other:
        break;
    }
    return L10n::format(QStringLiteral("network.unreachable"), QStringLiteral("%@ could not be reached."), {service});
}
