#include "kit/KitComboBox.h"
#include "kit/KitField.h"
#include "kit/KitLook.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Columns of the picture where something other than the field's ground was
// drawn, between its top and bottom padding.
QList<int> inkedColumns(const QImage &picture)
{
    const QColor ground = picture.pixelColor(picture.width() / 2, 3);
    QList<int> columns;
    for (int x = 2; x < picture.width() - 2; ++x) {
        for (int y = 8; y < picture.height() - 8; ++y) {
            const QColor pixel = picture.pixelColor(x, y);
            if (std::abs(pixel.lightness() - ground.lightness()) > 60) {
                columns.append(x);
                break;
            }
        }
    }
    return columns;
}

TEST(KitComboBox, ShowsItsChoiceWholeWithTheChevronAtTheTrailingEndInEitherLookAndDirection)
{
    for (const TovikColorScheme scheme : {TovikColorScheme::light, TovikColorScheme::dark}) {
        KitLook::apply(scheme);
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            KitComboBox box;
            box.setLayoutDirection(direction);
            box.addItem(QStringLiteral("Follow System"));
            box.addItem(QStringLiteral("العربية"));
            const QSize hint = box.sizeHint();
            EXPECT_GE(hint.width(), int(QFontMetricsF(box.font()).horizontalAdvance(QStringLiteral("Follow System"))) + 30);
            box.resize(hint);
            QImage picture(box.size(), QImage::Format_ARGB32_Premultiplied);
            picture.fill(scheme == TovikColorScheme::dark ? QColor(40, 42, 48) : QColor(240, 242, 245));
            box.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
            const QList<int> ink = inkedColumns(picture);
            ASSERT_FALSE(ink.isEmpty());
            // The chevron stands within the trailing padding and its own width;
            // the text starts at the leading padding.
            const int trailingEdge = direction == Qt::LeftToRight ? ink.last() : ink.first();
            const int leadingEdge = direction == Qt::LeftToRight ? ink.first() : ink.last();
            if (direction == Qt::LeftToRight) {
                EXPECT_GT(trailingEdge, hint.width() - 26);
                EXPECT_LT(leadingEdge, 16);
            } else {
                EXPECT_LT(trailingEdge, 26);
                EXPECT_GT(leadingEdge, hint.width() - 16);
            }
        }
    }
    KitLook::apply(TovikColorScheme::light);
}

} // namespace
