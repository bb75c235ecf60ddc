#include "FakeAppearance.h"
#include "RailStateFixture.h"
#include "WaitFor.h"

#include "rail/DockRail.h"
#include "rail/ExpandedRail.h"
#include "rail/ModuleCardFactory.h"
#include "rail/ModuleDetailPanel.h"
#include "rail/RailView.h"
#include "rail/TopDockRail.h"
#include "rail/TopExpandedRail.h"
#include "kit/RailPainting.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

namespace {

using RailViewTest = RailStateFixture;

// The cards the detail panels asked for, and how many of them still exist.
QList<RailModule> madeCards;
int liveCards = 0;

QWidget *countedCard(RailModule module, AppState &, QWidget *parent)
{
    madeCards.append(module);
    ++liveCards;
    auto *card = new QWidget(parent);
    QObject::connect(card, &QObject::destroyed, [] { --liveCards; });
    return card;
}

TEST_F(RailViewTest, FormFollowsEdgeAndExpansion)
{
    EXPECT_EQ(RailView::form(RailEdge::top, true), RailView::Form::topExpandedRail);
    EXPECT_EQ(RailView::form(RailEdge::top, false), RailView::Form::topDockRail);
    EXPECT_EQ(RailView::form(RailEdge::left, true), RailView::Form::expandedRail);
    EXPECT_EQ(RailView::form(RailEdge::right, false), RailView::Form::dockRail);

    RailView view(*state);
    view.resize(18, 716);
    EXPECT_EQ(view.shownForm(), RailView::Form::dockRail);
    EXPECT_TRUE(view.formWidget(RailView::Form::dockRail)->isVisibleTo(&view));
    state->expandPanel();
    EXPECT_EQ(view.shownForm(), RailView::Form::expandedRail);
    EXPECT_FALSE(view.formWidget(RailView::Form::dockRail)->isVisibleTo(&view));
    // A new edge switches the form at once.
    state->setRailEdge(RailEdge::top);
    EXPECT_EQ(view.shownForm(), RailView::Form::topExpandedRail);
    EXPECT_EQ(view.formWidget(RailView::Form::topExpandedRail)->size(), view.size());
}

template <typename Form>
qsizetype madeForms(const RailView &view)
{
    return view.findChildren<Form *>(QString(), Qt::FindDirectChildrenOnly).size();
}

// The rail starts collapsed at a side with only that form made; the others
// are made the first time they show, sized to the view and in front as the
// forms made with the view were, and one only asked for stays hidden.
TEST_F(RailViewTest, MakesEachFormTheFirstTimeItShows)
{
    RailView view(*state);
    view.resize(18, 716);
    EXPECT_EQ(madeForms<DockRail>(view), 1);
    EXPECT_EQ(madeForms<ExpandedRail>(view), 0);
    EXPECT_EQ(madeForms<TopDockRail>(view), 0);
    EXPECT_EQ(madeForms<TopExpandedRail>(view), 0);

    state->expandPanel();
    ASSERT_EQ(madeForms<ExpandedRail>(view), 1);
    QWidget *expanded = view.formWidget(RailView::Form::expandedRail);
    EXPECT_TRUE(expanded->isVisibleTo(&view));
    EXPECT_EQ(expanded->geometry(), view.rect());
    EXPECT_EQ(view.children().last(), expanded) << "drawn in front of the dock rail";
    state->setIsExpanded(false);
    EXPECT_TRUE(view.formWidget(RailView::Form::dockRail)->isVisibleTo(&view));
    EXPECT_FALSE(expanded->isVisibleTo(&view));
    EXPECT_EQ(madeForms<ExpandedRail>(view), 1) << "made once";

    EXPECT_FALSE(view.formWidget(RailView::Form::topDockRail)->isVisibleTo(&view));
    state->setRailEdge(RailEdge::top);
    EXPECT_EQ(madeForms<TopDockRail>(view), 1);
    EXPECT_TRUE(view.formWidget(RailView::Form::topDockRail)->isVisibleTo(&view));
    EXPECT_EQ(view.formWidget(RailView::Form::topDockRail)->geometry(), view.rect());
    EXPECT_FALSE(view.formWidget(RailView::Form::dockRail)->isVisibleTo(&view));
}

TEST_F(RailViewTest, SlideDistanceWidensWithPrayerAndReminderAlerts)
{
    EXPECT_DOUBLE_EQ(RailView::slideDistance(*state), 441);
    state->setActivePrayerAlert(ActivePrayerAlert{});
    EXPECT_DOUBLE_EQ(RailView::slideDistance(*state), 795);
    RailLayout::setScaleFactor(1.25);
    EXPECT_DOUBLE_EQ(RailView::slideDistance(*state), 993.75);
}

TEST_F(RailViewTest, ColourSchemeFromThemeFirstThenMode)
{
    const struct
    {
        const char *theme, *mode;
        std::optional<TovikColorScheme> scheme;
    } cases[] = {
        {"activeDark", "light", TovikColorScheme::dark},
        {"heroLight", "dark", TovikColorScheme::light},
        {"default", "dark", TovikColorScheme::dark},
        {"flatOlive", "light", TovikColorScheme::light},
        {"anything", "dark", TovikColorScheme::dark},
        {"default", "system", std::nullopt},
        {"default", "Dark", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RailView::preferredColorScheme(QString::fromUtf8(c.theme), QString::fromUtf8(c.mode)), c.scheme)
            << c.theme << " " << c.mode;
}

// The painted views inside read the rail's scheme through the property the
// kit looks for, and see it change with the desktop without being told.
TEST_F(RailViewTest, ViewsInsideFollowTheRailsSchemeLive)
{
    FakeAppearance appearance;
    RailView view(*state, &appearance);
    auto *inside = new QWidget(new QWidget(&view));
    EXPECT_EQ(RailPainting::colorScheme(inside), TovikColorScheme::light);
    appearance.setPrefersDark(true);
    EXPECT_EQ(RailPainting::colorScheme(inside), TovikColorScheme::dark);
    EXPECT_EQ(RailPainting::colorScheme(inside), view.colorScheme());
    // Outside any rail the widget takes the current look, which knows no
    // desktop preference here.
    QWidget outside;
    EXPECT_EQ(RailPainting::colorScheme(&outside), TovikColorScheme::light);
}

TEST_F(RailViewTest, FileDragsOpenTheTrayAndDropsReachIt)
{
    RailView view(*state);
    view.resize(18, 716);
    QTemporaryDir folder;
    // The tray holds only files that exist.
    QFile(folder.filePath(QStringLiteral("a.pdf"))).open(QIODevice::WriteOnly);
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(folder.filePath(QStringLiteral("a.pdf"))), QUrl(QStringLiteral("https://x.org"))});

    // Only a link: refused.
    QMimeData link;
    link.setUrls({QUrl(QStringLiteral("https://x.org"))});
    QDragEnterEvent linkDrag(QPoint(5, 5), Qt::CopyAction, &link, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &linkDrag);
    EXPECT_FALSE(linkDrag.isAccepted());
    EXPECT_FALSE(view.isFinderFileTarget());

    // With the File Tray hidden the rail stays closed, the drop still goes
    // to the tray.
    state->setRailModule(RailModule::fileTray, false);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(view.isFinderFileTarget());
    EXPECT_FALSE(state->isExpanded());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The dropped files are looked at off the main thread.
    EXPECT_TRUE(waitFor([&] { return state->fileTrayItems().size() == 1; }));
    EXPECT_FALSE(view.isFinderFileTarget());

    // Visible: entering opens the tray under the pointer.
    state->setRailModule(RailModule::fileTray, true);
    QDragEnterEvent again(QPoint(5, 5), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &again);
    EXPECT_TRUE(state->isExpanded());
    EXPECT_EQ(state->selectedModule(), RailModule::fileTray);
}

TEST_F(RailViewTest, OnlyTheShownModulesCardExists)
{
    madeCards.clear();
    liveCards = 0;
    ModuleCardFactory::setCardMaker(&countedCard);
    platform.appearance.setPrefersReducedMotion(true);
    const auto settle = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    {
        RailView view(*state);
        view.resize(18, 716);
        view.show();
        // Collapsed, at either kind of edge: no card at all.
        state->setRailEdge(RailEdge::top);
        state->setRailEdge(RailEdge::right);
        EXPECT_TRUE(madeCards.isEmpty());

        // Expanded: the selected module's card, and only that one.
        state->openModule(RailModule::notes);
        ASSERT_TRUE(state->isExpanded());
        EXPECT_EQ(madeCards, QList<RailModule>{RailModule::notes});
        EXPECT_EQ(liveCards, 1);
        ASSERT_TRUE(view.expandedRail()->detailPanel()->card());

        state->openModule(RailModule::links);
        settle();
        EXPECT_EQ(madeCards, (QList<RailModule>{RailModule::notes, RailModule::links}));
        EXPECT_EQ(liveCards, 1);

        // Collapsed again: the card goes, and selecting builds nothing.
        state->hideToEdge();
        settle();
        EXPECT_EQ(liveCards, 0);
        EXPECT_FALSE(view.expandedRail()->detailPanel()->card());
        state->setSelectedModule(RailModule::focus);
        EXPECT_EQ(madeCards.size(), 2);

        // Open again: built afresh for what is selected now.
        state->expandPanel();
        EXPECT_EQ(madeCards.last(), state->selectedModule());
        EXPECT_EQ(liveCards, 1);
    }
    settle();
    EXPECT_EQ(liveCards, 0);
    ModuleCardFactory::setCardMaker(nullptr);
}

} // namespace
