#include "theme/SymbolImage.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

QStringList tableNames()
{
    QFile file(QStringLiteral(AMVO_SYMBOL_TABLE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList names;
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        names.append(line.section(u'\t', 0, 0));
    }
    return names;
}

TEST(SymbolImageTest, EveryTableSymbolRendersInItsTint)
{
    const QStringList names = tableNames();
    ASSERT_GE(names.size(), 26);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(SymbolImage::resourcePath(name).isEmpty());
        const QImage image = SymbolImage::image(name, QSizeF(20, 20), QColor(200, 40, 10), 2.0);
        ASSERT_EQ(image.size(), QSize(40, 40));
        int covered = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) == 255) {
                    ++covered;
                    EXPECT_EQ(qRed(pixel), 200);
                    EXPECT_EQ(qGreen(pixel), 40);
                }
            }
        }
        EXPECT_GT(covered, 20);
        EXPECT_FALSE(SymbolImage::icon(name, Qt::black).isNull());
    }
    EXPECT_EQ(SymbolImage::names().size(), names.size());
}

TEST(SymbolImageTest, EachSymbolIsDrawnOnceForEveryRepaint)
{
    // Buttons and rows draw their symbols on every repaint.
    const QImage first = SymbolImage::image(QStringLiteral("seal"), QSizeF(14, 14), QColor(30, 120, 200), 1.0);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(SymbolImage::image(QStringLiteral("seal"), QSizeF(14, 14), QColor(30, 120, 200), 1.0).cacheKey(),
              first.cacheKey());
    // Another tint, size or ratio is another drawing.
    for (const QImage &other :
         {SymbolImage::image(QStringLiteral("seal"), QSizeF(14, 14), QColor(30, 120, 201), 1.0),
          SymbolImage::image(QStringLiteral("seal"), QSizeF(16, 16), QColor(30, 120, 200), 1.0),
          SymbolImage::image(QStringLiteral("seal"), QSizeF(14, 14), QColor(30, 120, 200), 2.0)}) {
        EXPECT_NE(other.cacheKey(), first.cacheKey());
        EXPECT_NE(other, first);
    }
}

TEST(SymbolImageTest, UnknownNamesGiveNothing)
{
    for (const QString &name : {QStringLiteral("eye.slash"), QString(), QStringLiteral("../symbols/eye")}) {
        EXPECT_TRUE(SymbolImage::resourcePath(name).isEmpty());
        EXPECT_TRUE(SymbolImage::image(name, QSizeF(16, 16), Qt::black).isNull());
    }
}

} // namespace
