#include "AllocationCount.h"
#include "TextRecorder.h"
#include "kit/RailPainting.h"
#include "theme/TovikInterfaceFont.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QPointF alphaCentre(const QImage &image, double ratio)
{
    double sum = 0, x = 0, y = 0;
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            const int alpha = qAlpha(image.pixel(column, row));
            sum += alpha;
            x += alpha * (column + 0.5);
            y += alpha * (row + 0.5);
        }
    }
    return sum > 0 ? QPointF(x / sum, y / sum) / ratio : QPointF(-1, -1);
}

} // namespace

// A shadow falls centred on its shape, moved only by its offset, on
// devices of either pixel ratio; it fades out inside the area it is said to
// take, so nothing there cuts it with a hard edge.
TEST(RailPaintingTest, AShadowLiesCentredOnItsShapeAndFadesWithinItsArea)
{
    struct Case
    {
        QPainterPath shape;
        double radius;
        QPointF offset;
        double ratio;
    };
    QPainterPath dot;
    dot.addEllipse(QPointF(60, 50), 10, 10);
    const QList<Case> cases{{dot, 8, QPointF(0, 3), 1.0},
                            {dot, 8, QPointF(0, 3), 2.0},
                            {RailPainting::roundedRect(QRectF(30, 20, 52, 52), 16), 10, QPointF(0, 5), 1.0},
                            {RailPainting::roundedRect(QRectF(95, 70, 20, 30), 4), 5, QPointF(-2, 2), 1.5}};
    for (const Case &each : cases) {
        QImage image((QSizeF(200, 160) * each.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(each.ratio);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            RailPainting::drawShadow(painter, each.shape, Qt::black, each.radius, each.offset);
        }
        const QPointF expected = each.shape.boundingRect().center() + each.offset;
        const QPointF off = alphaCentre(image, each.ratio) - expected;
        EXPECT_LT(std::hypot(off.x(), off.y()), 1.0)
            << "radius " << each.radius << " ratio " << each.ratio << ": off by " << off.x() << "," << off.y();

        // Nothing of it outside the area it takes.
        const QRectF area = RailPainting::shadowArea(each.shape, each.radius, each.offset, each.ratio);
        EXPECT_TRUE(area.contains(each.shape.boundingRect().translated(each.offset)));
        int outside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!area.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5) / each.ratio))
                    outside = std::max(outside, qAlpha(image.pixel(x, y)));
            }
        }
        EXPECT_EQ(outside, 0);
    }
}

// A text from outside may be megabytes long: the lines shown depend only on
// its start, as much of it as can fit, and no more than that is laid out
// (which the memory the layout takes shows).
TEST(RailPaintingTest, OnlyWhatFitsIsLaidOut)
{
    const QFont font = RailPainting::font(13, QFont::Bold);
    const QString huge = QString(u"A very long title that goes on "_qs).repeated(130000);
    ASSERT_GT(huge.size(), 4'000'000);
    RailPainting::textLines(240, u"Warm the font caches up"_qs, font, 2);
    QStringList lines;
    {
        const AllocationCount allocations;
        lines = RailPainting::textLines(240, huge, font, 2);
        if (AllocationCount::available()) {
            EXPECT_LT(allocations.bytes(), 1024 * 1024);
        }
    }
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    EXPECT_EQ(lines, RailPainting::textLines(240, huge.left(5000), font, 2));
    EXPECT_EQ(RailPainting::textLines(240, u"Short"_qs, font, 2), QStringList{u"Short"_qs});
}

// A text that fits where it was measured is drawn whole: a due date's time
// has a narrow no-break space before "PM" (as the locale writes it), and a
// last line that turned it into a plain space came out too wide and cut.
TEST(RailPaintingTest, ALineThatFitsKeepsItsOwnSpaces)
{
    const QFont font = RailPainting::font(11, QFont::DemiBold);
    const QString due = QStringLiteral("Dec 18, 2026, 5:34") + QChar(0x202F) + QStringLiteral("PM");
    const double width = QFontMetricsF(font).horizontalAdvance(due) + 0.5;
    for (const int maxLines : {1, 2, 0})
        EXPECT_EQ(RailPainting::textLines(width, due, font, maxLines), QStringList{due}) << maxLines;
    // Breaks and runs of spaces still read as one space on the last line.
    EXPECT_EQ(RailPainting::joinedLine(u"  one\n\n two\tthree  "_qs), u"one two three"_qs);
    EXPECT_EQ(RailPainting::joinedLine(QStringLiteral("a") + QChar(0x00A0) + QStringLiteral("b")),
              QStringLiteral("a") + QChar(0x00A0) + QStringLiteral("b"));
}

// Each line of a text sits inside the height the text is said to take,
// whichever face draws it: an Arabic line in the Latin interface face and a
// Latin one in the Arabic face (each taller or shorter than the face the
// font names first), and a line of both. Drawn under a clip of that height,
// as a card clips its texts, no mark is cut.
TEST(RailPaintingTest, EveryLineLiesInsideTheHeightItTakesInEitherInterfaceFace)
{
    const QStringList texts{
        QStringLiteral("إرسال الفاتورة إلى المحاسب قبل نهاية الأسبوع"),
        QStringLiteral("Pick up the parcel, quickly, by Thursday"),
        QStringLiteral("Meeting: مراجعة خطة الربع الثاني with Jaq"),
        QStringLiteral("أَإِ Quarterly planning ﷺ"),
    };
    QStringList faults;
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        const QFont interface = TovikInterfaceFont::font(language);
        for (const double size : {10.0, 12.0, 20.0}) {
            QFont font = RailPainting::font(size, QFont::Bold);
            font.setFamilies(interface.families());
            for (const QString &text : texts) {
                for (const int maxLines : {1, 2}) {
                    for (const Qt::Alignment vertical : {Qt::AlignTop, Qt::AlignVCenter}) {
                        const double width = 160;
                        const double height = RailPainting::textHeight(width, text, font, maxLines);
                        const QRectF box(4, 10, width, height);
                        TextRecorder recorder(QSize(200, 120));
                        {
                            QPainter painter(&recorder);
                            painter.setClipRect(box);
                            RailPainting::drawText(painter, box, text, font, Qt::black, maxLines,
                                                   Qt::AlignLeading | vertical);
                        }
                        for (const DrawnText &each : recorder.texts()) {
                            if (each.inkBottom <= each.inkTop)
                                continue;
                            if (each.inkTop < box.top() - 0.5 || each.inkBottom > box.bottom() + 0.5)
                                faults.append(QStringLiteral("%1 %2 px, %3 lines: \"%4\" reaches %5 to %6, cut at %7 to %8")
                                                  .arg(language)
                                                  .arg(size)
                                                  .arg(maxLines)
                                                  .arg(each.text)
                                                  .arg(each.inkTop, 0, 'f', 1)
                                                  .arg(each.inkBottom, 0, 'f', 1)
                                                  .arg(box.top(), 0, 'f', 1)
                                                  .arg(box.bottom(), 0, 'f', 1));
                        }
                    }
                }
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(u'\n').toStdString();
}
