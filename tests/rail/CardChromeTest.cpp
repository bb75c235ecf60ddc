// The chrome the module cards share.
#include "rail/EmptyState.h"
#include "rail/ModuleCard.h"
#include "rail/RailIconButton.h"
#include "rail/StatusPill.h"

#include "FakePlatform.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "RailTestSupport.h"

namespace {

TEST(CardChromeTest, ModuleCardSpansItsContainerWithNarrowContentAtTheLeadingEdge)
{
    FakePlatform platform;
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("Hi"));
    auto *card = new ModuleCard(QStringLiteral("Today"), QStringLiteral("sun.max"), label);
    layout->addWidget(card);
    host.resize(318, 200);
    host.show();
    QApplication::processEvents();

    EXPECT_EQ(card->width(), 318);
    EXPECT_EQ(card->title(), u"Today");
    EXPECT_EQ(card->symbol(), u"sun.max");
    EXPECT_EQ(label->x(), ModuleCard::inset);
    EXPECT_LT(label->width(), 318 - 2 * ModuleCard::inset);
    EXPECT_FALSE(card->grab().isNull());
}

TEST(CardChromeTest, StatusPillShowsItsTextAsGivenInEveryLanguage)
{
    FakePlatform platform({{QStringLiteral("appLanguage"), QStringLiteral("arabic")}});
    StatusPill pill(QStringLiteral("Refresh"), Qt::green);
    EXPECT_EQ(pill.text(), u"Refresh");
    EXPECT_GT(pill.sizeHint().width(), 14);
}

TEST(CardChromeTest, EmptyStateCutsItsSubtitleToTwoLines)
{
    FakePlatform platform;
    const QString long3 = QStringLiteral("One line of words that runs on and on, a second line of words that runs on "
                                         "and on, and a third line of words that runs on and on until it ends.");
    EmptyState state(QStringLiteral("tray.and.arrow.down"), QStringLiteral("Nothing here"), long3);
    const QStringList lines = state.subtitleLines(240);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
    EXPECT_EQ(state.subtitleLines(240).size(), 2);

    EmptyState shortOne(QStringLiteral("tray.and.arrow.down"), QStringLiteral("Nothing here"), QStringLiteral("Yet."));
    EXPECT_EQ(shortOne.subtitleLines(240), QStringList{QStringLiteral("Yet.")});
    EXPECT_LT(shortOne.heightForWidth(240), state.heightForWidth(240));
}

TEST(CardChromeTest, IconButtonAnswersAClickAnywhereInItsSquare)
{
    FakePlatform platform;
    int clicks = 0;
    RailIconButton button(QStringLiteral("star"), QStringLiteral("Refresh"), [&] { ++clicks; });
    EXPECT_EQ(button.size(), QSize(28, 28));
    EXPECT_EQ(button.toolTip(), u"Refresh");
    // Corners hold no stroke of the symbol, yet they click.
    click(&button, QPointF(1, 1));
    click(&button, QPointF(26.5, 26.5));
    EXPECT_EQ(clicks, 2);
}

} // namespace
