#include "theme/TovikFontLoader.h"
#include "theme/TovikInterfaceFont.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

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

// The interface face is drawn, not only measured, in the bundled faces, in
// each weight the views ask for: Latin in the Latin face, Arabic letters in
// the Arabic face, and the Latin digits of an Arabic text in the Latin face.
TEST(TovikFontLoaderTest, TheInterfaceFaceDrawsEachScriptInItsBundledFaceAndWeight)
{
    if (!QFile::exists(QStringLiteral(":/Fonts/Inter")))
        GTEST_SKIP() << "this build carries no resource fonts";
    // The font names the faces before they are registered: the launch sets
    // it while the worker still registers them.
    const QFont face = TovikInterfaceFont::font(QStringLiteral("en"));
    EXPECT_EQ(face.families(), (QStringList{QStringLiteral("Inter"), QStringLiteral("Noto Sans Arabic")}));
    // The Arabic interface's lines are as high as its own face's.
    EXPECT_EQ(TovikInterfaceFont::font(QStringLiteral("ar")).families(),
              (QStringList{QStringLiteral("Noto Sans Arabic"), QStringLiteral("Inter")}));
    EXPECT_EQ(face.pixelSize(), 13);
    TovikInterfaceFont::registerFaces();
    EXPECT_EQ(TovikInterfaceFont::font(QStringLiteral("en")).families(), face.families());

    const auto runs = [](const QString &text, const QFont &font) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        return layout.glyphRuns();
    };
    const auto drawn = [](const QString &text, const QFont &font) {
        QImage image(360, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(4, 28, text);
        return image;
    };
    const QString latin = QStringLiteral("Favorites List 4 events");
    const QString arabic = QStringLiteral("الصلاة");
    const QString mixed = QStringLiteral("الفجر 4:41");
    for (const QFont::Weight weight : {QFont::Light, QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold,
                                       QFont::ExtraBold, QFont::Black}) {
        QFont font = face;
        font.setWeight(weight);
        for (const QGlyphRun &run : runs(latin, font)) {
            EXPECT_EQ(run.rawFont().familyName(), QStringLiteral("Inter")) << weight;
            EXPECT_EQ(run.rawFont().weight(), weight) << "Latin, weight " << weight;
        }
        for (const QGlyphRun &run : runs(arabic, font)) {
            EXPECT_EQ(run.rawFont().familyName(), QStringLiteral("Noto Sans Arabic")) << weight;
            EXPECT_EQ(run.rawFont().weight(), weight) << "Arabic, weight " << weight;
        }
        QStringList families;
        for (const QGlyphRun &run : runs(mixed, font))
            families.append(run.rawFont().familyName());
        families.sort();
        families.removeDuplicates();
        EXPECT_EQ(families, (QStringList{QStringLiteral("Inter"), QStringLiteral("Noto Sans Arabic")})) << weight;

        // Drawn in the face's own glyphs: a face the font system can
        // measure but not draw paints the system's letters under its name.
        QFont system;
        system.setFamilies({QStringLiteral("DejaVu Sans")});
        system.setPixelSize(font.pixelSize());
        system.setWeight(weight);
        EXPECT_NE(drawn(latin, font), drawn(latin, system)) << weight;
        EXPECT_NE(drawn(arabic, font), drawn(arabic, system)) << weight;
    }
    // Weights are static faces: bold draws other glyphs than regular.
    QFont bold = face;
    bold.setWeight(QFont::Bold);
    EXPECT_NE(drawn(latin, face), drawn(latin, bold));
    EXPECT_NE(drawn(arabic, face), drawn(arabic, bold));
    // And narrower than the desktop's face, as the views' sizes expect: the
    // bold labels most of all.
    QFont system;
    system.setFamilies({QStringLiteral("DejaVu Sans")});
    system.setPixelSize(13);
    system.setWeight(QFont::Bold);
    EXPECT_LT(QFontMetricsF(bold).horizontalAdvance(latin), 0.9 * QFontMetricsF(system).horizontalAdvance(latin))
        << QFontMetricsF(bold).horizontalAdvance(latin) << " " << QFontMetricsF(system).horizontalAdvance(latin);
}
