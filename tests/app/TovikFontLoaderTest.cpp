#include "theme/TovikFontLoader.h"

#include <QFile>
#include <QFontDatabase>

#include <gtest/gtest.h>

namespace {

TEST(TovikFontLoaderTest, RegistersTheResourceFacesUnderTheirPostScriptNames)
{
    TovikFontLoader::registerFont(QStringLiteral("NoSuchFont"), QStringLiteral("ttf"));
    EXPECT_TRUE(TovikFontLoader::family(QStringLiteral("NoSuchFont-Regular")).isEmpty());

    if (!QFile::exists(QStringLiteral(":/Fonts/EduNSWACTCursive")))
        GTEST_SKIP() << "this build carries no resource fonts";

    TovikFontLoader::registerFont(QStringLiteral("EduNSWACTCursive"), QStringLiteral("ttf"));
    TovikFontLoader::registerFont(QStringLiteral("PlaypenSansArabic-Variable"), QStringLiteral("ttf"));
    const QString cursive = TovikFontLoader::family(QStringLiteral("EduNSWACTCursive-Regular"));
    const QString arabic = TovikFontLoader::family(QStringLiteral("PlaypenSansArabic-Regular"));
    EXPECT_EQ(cursive, QStringLiteral("Edu NSW ACT Cursive"));
    EXPECT_EQ(arabic, QStringLiteral("Playpen Sans Arabic"));
    EXPECT_TRUE(QFontDatabase::families().contains(cursive));
    EXPECT_TRUE(QFontDatabase::families(QFontDatabase::Arabic).contains(arabic));
}

} // namespace
