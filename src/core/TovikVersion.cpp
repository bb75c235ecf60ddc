#include "TovikVersion.h"

#include "BuildInfo.h"
#include "L10n.h"

namespace TovikVersion {

QString textOrUnknown(const char *buildText)
{
    const QString text = QString::fromUtf8(buildText);
    return text.isEmpty() ? L10n::text(QStringLiteral("Unknown"), QStringLiteral("Unknown")) : text;
}

QString version()
{
    return textOrUnknown(BuildInfo::version);
}

QString build()
{
    return textOrUnknown(BuildInfo::build);
}

QString betaLabel()
{
    return L10n::format(QStringLiteral("version.betaLabel"), QStringLiteral("Beta %@"), {version()});
}

QString appDisplayName()
{
    return L10n::format(QStringLiteral("version.appDisplayName"), QStringLiteral("Amvo App %@"), {betaLabel()});
}

} // namespace TovikVersion
