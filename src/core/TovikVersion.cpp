#include "TovikVersion.h"

#include "BuildInfo.h"

namespace TovikVersion {

QString textOrUnknown(const char *buildText)
{
    const QString text = QString::fromUtf8(buildText);
    return text.isEmpty() ? QStringLiteral("Unknown") : text;
}

QString version()
{
    static const QString value = textOrUnknown(BuildInfo::version);
    return value;
}

QString build()
{
    static const QString value = textOrUnknown(BuildInfo::build);
    return value;
}

QString betaLabel()
{
    static const QString value = u"Beta " + version();
    return value;
}

QString appDisplayName()
{
    static const QString value = u"Amvo App " + betaLabel();
    return value;
}

} // namespace TovikVersion
