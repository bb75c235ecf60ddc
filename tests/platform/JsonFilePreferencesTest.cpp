#include "platform/linux/JsonFilePreferences.h"

#include "FileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(JsonFilePreferencesTest, ValuesKeepTheirTypesAcrossRestarts)
{
    const QString path = JsonFilePreferences::defaultPath();
    {
        JsonFilePreferences preferences;
        QSignalSpy changes(&preferences, &Preferences::valueChanged);
        preferences.setValue(QStringLiteral("showEdgeHandle"), false);
        preferences.setValue(QStringLiteral("statusMenuOpenHoldDuration"), 5.5);
        preferences.setValue(QStringLiteral("railEdge"), QStringLiteral("left"));
        preferences.setValue(QStringLiteral("railModuleOrder"), QJsonArray{QStringLiteral("notes")});
        ASSERT_EQ(changes.size(), 4);
        EXPECT_EQ(changes.first().first().toString(), u"showEdgeHandle");
    }
    EXPECT_TRUE(path.endsWith(u"/Amvo/defaults.json"));
    EXPECT_EQ(fileMode(path), 0600);
    EXPECT_EQ(fileMode(QFileInfo(path).absolutePath()), 0700);

    JsonFilePreferences reread;
    EXPECT_TRUE(reread.value(QStringLiteral("showEdgeHandle")).isBool());
    EXPECT_FALSE(reread.boolean(QStringLiteral("showEdgeHandle")));
    EXPECT_EQ(reread.number(QStringLiteral("statusMenuOpenHoldDuration")), 5.5);
    EXPECT_EQ(reread.string(QStringLiteral("railEdge")), u"left");
    EXPECT_EQ(reread.stringList(QStringLiteral("railModuleOrder")), QStringList{QStringLiteral("notes")});
    EXPECT_FALSE(reread.number(QStringLiteral("railEdge")));

    reread.remove(QStringLiteral("railEdge"));
    EXPECT_FALSE(JsonFilePreferences().contains(QStringLiteral("railEdge")));
}

TEST(JsonFilePreferencesTest, ADamagedFileIsKeptAside)
{
    const QString path = JsonFilePreferences::defaultPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{ broken");
    damaged.close();

    JsonFilePreferences preferences;
    EXPECT_FALSE(preferences.contains(QStringLiteral("railEdge")));
    preferences.setValue(QStringLiteral("railEdge"), QStringLiteral("top"));
    const QStringList kept = QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("defaults.json.damaged-*")});
    ASSERT_EQ(kept.size(), 1);
    QFile aside(QFileInfo(path).absolutePath() + u'/' + kept.first());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{ broken"));
}

TEST(JsonFilePreferencesTest, LenientReadings)
{
    JsonFilePreferences preferences;
    const struct
    {
        QJsonValue stored;
        bool boolean;
        std::optional<QString> string;
    } cases[] = {
        {QStringLiteral("YES"), true, QStringLiteral("YES")},
        {QStringLiteral("no"), false, QStringLiteral("no")},
        {1, true, QStringLiteral("1")},
        {0, false, QStringLiteral("0")},
        {QJsonArray(), false, std::nullopt},
    };
    for (const auto &c : cases) {
        preferences.setValue(QStringLiteral("k"), c.stored);
        EXPECT_EQ(preferences.boolean(QStringLiteral("k")), c.boolean);
        EXPECT_EQ(preferences.string(QStringLiteral("k")), c.string);
    }
}

} // namespace
