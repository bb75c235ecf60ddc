#include "kit/KitText.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

const QString arabicTitle = QStringLiteral("ملاحظات الاجتماع الأسبوعي مع فريق التصميم والتطوير");
const QString englishTitle = QStringLiteral("Notes from the weekly meeting with the design team");

QFont font13()
{
    QFont font;
    font.setPixelSize(13);
    font.setWeight(QFont::Bold);
    return font;
}

double advance(const QString &text, const QFont &font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

// The text painted black on white.
QImage render(KitText &text)
{
    QImage image(text.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    text.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The columns where two renderings differ by more than the shading of a
// line set a fraction of a pixel apart: the ink of a whole pixel or more.
QPair<int, int> differingColumns(const QImage &a, const QImage &b)
{
    int first = -1, last = -1;
    for (int x = 0; x < a.width(); ++x) {
        int ink = 0;
        for (int y = 0; y < a.height(); ++y)
            ink += qGray(a.pixel(x, y)) - qGray(b.pixel(x, y));
        if (std::abs(ink) >= 255) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

struct Fitted : testing::Test
{
    KitText text{font13(), KitPalette::fixed(Qt::black)};
    void SetUp() override { text.setMinimumScale(0.82); }
};

TEST_F(Fitted, ALineShrinksToItsMinimumScaleBeforeItIsCut)
{
    text.setText(QStringLiteral("Open meeting link"));
    const double natural = advance(text.text(), font13());

    // A little short of room: smaller letters, the whole text.
    text.resize(int(natural * 0.9), 20);
    const QFont shrunk = text.fittedFont(text.width());
    EXPECT_LT(shrunk.pixelSize(), 13);
    EXPECT_GE(shrunk.pixelSize(), 11); // 82 % of 13, rounded up
    EXPECT_EQ(text.lines(), QStringList{text.text()});
    EXPECT_FALSE(text.isElided());

    // Far too short: the least size the text may take, and only then cut.
    text.resize(int(natural * 0.5), 20);
    EXPECT_EQ(text.fittedFont(text.width()).pixelSize(), 11);
    EXPECT_TRUE(text.isElided());
    EXPECT_TRUE(text.lines().value(0).endsWith(QChar(0x2026)));

    // A text that fits is left alone.
    text.resize(int(natural) + 4, 20);
    EXPECT_EQ(text.fittedFont(text.width()).pixelSize(), 13);
}

TEST_F(Fitted, TheScaleNeverGoesBelowTheMinimumWhateverTheRounding)
{
    // 13 × 0.85 is 11.05 px: whole pixels round up to 12, never down to 11.
    text.setMinimumScale(0.85);
    text.setText(englishTitle);
    text.resize(int(advance(englishTitle, font13()) * 0.86), 20);
    EXPECT_GE(text.fittedFont(text.width()).pixelSize() / 13.0, 0.85);
}

TEST_F(Fitted, AWrappedTextDoesNotShrinkAndCutsItsLastLine)
{
    text.setMaxLines(2);
    text.setText(englishTitle + u' ' + englishTitle);
    text.resize(140, 60);
    EXPECT_EQ(text.fittedFont(140).pixelSize(), 13);
    const QStringList lines = text.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
}

// The ellipsis ends the text where the text itself reads to, whatever the
// direction of the window: the columns that change when the ellipsis is
// painted lie at that end.
TEST_F(Fitted, TheEllipsisGoesWhereTheTextReadsToNotWhereTheWindowDoes)
{
    struct Case
    {
        QString text;
        Qt::LayoutDirection window;
        bool ellipsisOnLeft;
    };
    const Case cases[] = {
        {arabicTitle, Qt::LeftToRight, true},
        {arabicTitle, Qt::RightToLeft, true},
        {englishTitle, Qt::RightToLeft, false},
        {englishTitle, Qt::LeftToRight, false},
    };
    for (const Case &each : cases) {
        KitText cut(font13(), KitPalette::fixed(Qt::black));
        cut.setLayoutDirection(each.window);
        cut.setText(each.text);
        cut.resize(160, 20);
        const QString shown = cut.lines().value(0);
        ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_EQ(cut.textDirection(), each.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);

        // The same widget showing the cut text without its ellipsis.
        KitText bare(font13(), KitPalette::fixed(Qt::black));
        bare.setLayoutDirection(each.window);
        // Without the joiner that keeps the last letter joined to the
        // ellipsis too: a joiner left at the end is measured with the
        // Latin face's advance and would move the whole line.
        QString kept = shown.chopped(1);
        if (kept.endsWith(QChar(0x200D)))
            kept.chop(1);
        bare.setText(kept);
        bare.resize(cut.size());
        const auto [first, last] = differingColumns(render(cut), render(bare));
        ASSERT_GE(first, 0);
        const bool onLeft = (first + last) / 2 < cut.width() / 2;
        EXPECT_EQ(onLeft, each.ellipsisOnLeft)
            << each.text.toStdString() << " in a " << (each.window == Qt::RightToLeft ? "right-to-left" : "left-to-right")
            << " window: changed columns " << first << "-" << last;
    }
}

TEST_F(Fitted, AHugeTextShowsWhatItsOpeningShows)
{
    // Only what can show is laid out: four million characters cut the
    // same way as their first few hundred.
    const QString opening = englishTitle.repeated(8);
    const QString huge = englishTitle.repeated(4 * 1024 * 1024 / int(englishTitle.size()));
    text.resize(200, 20);
    text.setText(opening);
    const QStringList short_ = text.lines();
    const QFont shortFont = text.fittedFont(200);
    text.setText(huge);
    EXPECT_EQ(text.lines(), short_);
    EXPECT_EQ(text.fittedFont(200), shortFont);
    EXPECT_LE(text.sizeHint().width(), 200 * 100);
    EXPECT_LE(text.accessibleName().size(), 512);

    text.setMaxLines(3);
    text.resize(200, 60);
    EXPECT_EQ(text.lines().size(), 3);
    EXPECT_TRUE(text.lines().last().endsWith(QChar(0x2026)));
}

TEST(KitText, ASurrogatePairIsNeverSplitWhereTheTextIsCutShort)
{
    // Each emoji is two UTF-16 units; the bound must not fall inside one.
    KitText text(font13(), KitPalette::fixed(Qt::black));
    text.setText(QString::fromUtf8("\xF0\x9F\x8E\xB5").repeated(50000));
    text.resize(30, 20);
    const QString shown = text.lines().value(0);
    ASSERT_FALSE(shown.isEmpty());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.at(i).isHighSurrogate()) {
            EXPECT_TRUE(i + 1 < shown.size() && shown.at(i + 1).isLowSurrogate());
        }
        if (shown.at(i).isLowSurrogate()) {
            EXPECT_TRUE(i > 0 && shown.at(i - 1).isHighSurrogate());
        }
    }
}


TEST(KitText, EmojiFallBackToTheColourEmojiFace)
{
    // A copied "✅🎉" drawn as two empty boxes was the fault: the views lean
    // on the colour emoji face the setup installs. Drawn in black, any
    // coloured ink can only come from that face.
    KitText text(font13(), KitPalette::fixed(Qt::black));
    text.setText(QString::fromUtf8("\xE2\x9C\x85\xF0\x9F\x8E\x89"));
    text.resize(80, 30);
    const QImage image = render(text);
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            coloured += std::max({pixel.red(), pixel.green(), pixel.blue()})
                            - std::min({pixel.red(), pixel.green(), pixel.blue()}) > 60;
        }
    }
    EXPECT_GT(coloured, 40);
}

} // namespace
