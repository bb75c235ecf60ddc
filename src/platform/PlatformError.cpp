#include "PlatformError.h"

#include "core/L10n.h"

PlatformError PlatformError::missingValue()
{
    return {Kind::decoding, L10n::text(QStringLiteral("The data couldn’t be read because it is missing."),
                                       QStringLiteral("The data couldn’t be read because it is missing."))};
}

PlatformError PlatformError::wrongFormat()
{
    return {Kind::decoding,
            L10n::text(QStringLiteral("The data couldn’t be read because it isn’t in the correct format."),
                       QStringLiteral("The data couldn’t be read because it isn’t in the correct format."))};
}

PlatformError PlatformError::dataCorrupted(const QString &description)
{
    return {Kind::decoding, description};
}
