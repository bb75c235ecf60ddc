#include "AlertCategory.h"

#include "base/Preferences.h"

namespace AlertCategories {

QString enabledKey(AlertCategory category)
{
    return rawValue(category) + u"AlertsEnabled";
}

QString soundKey(AlertCategory category)
{
    return rawValue(category) + u"AlertSound";
}

QStringList soundOptions(AlertCategory category)
{
    if (category == AlertCategory::focus)
        return {QStringLiteral("calendar"), QStringLiteral("chime"), QStringLiteral("soft"), QStringLiteral("digital"),
                QStringLiteral("off")};
    return {QStringLiteral("calendar"), QStringLiteral("ocean"), QStringLiteral("birds"), QStringLiteral("off")};
}

QString soundTitle(const QString &soundIdentifier)
{
    if (soundIdentifier == u"chime")
        return QStringLiteral("Chime");
    if (soundIdentifier == u"soft")
        return QStringLiteral("Soft");
    if (soundIdentifier == u"digital")
        return QStringLiteral("Digital");
    if (soundIdentifier == u"ocean")
        return QStringLiteral("Ocean");
    if (soundIdentifier == u"birds")
        return QStringLiteral("Birds");
    if (soundIdentifier == u"off")
        return QStringLiteral("None");
    return QStringLiteral("Bell");
}

bool isEnabled(AlertCategory category, const Preferences &preferences)
{
    const QJsonValue stored = preferences.value(enabledKey(category));
    return stored.isBool() ? stored.toBool() : true;
}

QString sound(AlertCategory category, const Preferences &preferences)
{
    const QJsonValue stored = preferences.value(soundKey(category));
    QString identifier;
    if (stored.isString()) {
        identifier = stored.toString();
    } else if (category == AlertCategory::prayer || category == AlertCategory::reminder) {
        const QJsonValue calendar = preferences.value(soundKey(AlertCategory::calendar));
        identifier = calendar.isString() ? calendar.toString() : QStringLiteral("calendar");
    } else {
        identifier = QStringLiteral("calendar");
    }
    return soundOptions(category).contains(identifier) ? identifier : QStringLiteral("calendar");
}

void preserveLegacySounds(Preferences &preferences)
{
    for (AlertCategory category : {AlertCategory::prayer, AlertCategory::reminder}) {
        if (!preferences.contains(soundKey(category)))
            preferences.setValue(soundKey(category), sound(category, preferences));
    }
}

} // namespace AlertCategories
