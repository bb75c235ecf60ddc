#include "CardStateFixture.h"

#include "cards/links/AdaptiveTileGrid.h"
#include "cards/links/BrandIconLibrary.h"
#include "cards/links/FavoriteLinkTile.h"
#include "cards/links/LargeLinkIcon.h"
#include "cards/links/LinkComposerButton.h"
#include "cards/links/LinksCard.h"
#include "cards/links/ProviderMenuButton.h"
#include "cards/links/WebSearchButton.h"
#include "kit/KitText.h"
#include "rail/EmptyState.h"

#include <QLineEdit>
#include <QMenu>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

SavedLink link(const QString &title, const QString &url, int minute = 0, bool favorite = true)
{
    SavedLink each;
    each.id = QUuid::createUuid();
    each.title = title;
    each.url = url;
    each.dateAdded = QDateTime(QDate(2026, 5, 1), QTime(9, minute), QTimeZone::utc());
    each.isFavorite = favorite;
    return each;
}

} // namespace

TEST(LinkTiles, BrandsByHostThroughTheAliasTable)
{
    const struct
    {
        const char *url;
        std::optional<QString> slug;
    } cases[] = {
        {"https://github.com/x", "github"},
        {"https://WWW.GitHub.com", "github"},
        {"https://gist.github.com/a", "github"},
        {"https://notgithub.com", std::nullopt},
        {"https://youtu.be/abc", "youtube"},
        {"https://www.youtube.com", "youtube"},
        {"https://twitter.com/a", "x"},
        {"https://x.com", "x"},
        {"https://stackexchange.com", "stackoverflow"},
        {"https://t.me/channel", "telegram"},
        {"https://telegram.org", "telegram"},
        {"not a url", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &each : cases)
        EXPECT_EQ(BrandIconLibrary::slug(link({}, QString::fromLatin1(each.url))), each.slug) << each.url;
    EXPECT_EQ(BrandIconLibrary::hosts().size(), 27);
}

TEST(LinkTiles, ArtworkComesFromTheResourcesOnlyAndIsKept)
{
    // Every brand of the table is carried; the working folder is never read.
    for (const QString &host : BrandIconLibrary::hosts()) {
        const SavedLink each = link({}, QStringLiteral("https://") + host);
        EXPECT_TRUE(BrandIconLibrary::hasImage(each)) << host.toStdString();
        EXPECT_TRUE(BrandIconLibrary::iconPath(*BrandIconLibrary::slug(each))->startsWith(u":/BrandIcons/"));
    }
    // A drawing that exists on disk, in the working folder and further up,
    // is never reached by a name, however it climbs.
    QTemporaryDir disk;
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect width='8' height='8'/></svg>";
    for (const QString &path : {disk.filePath("evil.svg"), disk.filePath("BrandIcons/evil.svg")}) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(svg);
    }
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(disk.path()));
    const QString climb = QStringLiteral("../../../../../../../..") + disk.path() + QStringLiteral("/evil");
    for (const QString &name : {QStringLiteral("evil"), climb, disk.filePath("evil")})
        EXPECT_EQ(BrandIconLibrary::iconPath(name), std::nullopt) << name.toStdString();
    EXPECT_FALSE(BrandIconLibrary::hasImage(link({}, QStringLiteral("https://evil"))));
    QDir::setCurrent(working);
    const SavedLink github = link({}, QStringLiteral("https://github.com"));
    const QImage first = BrandIconLibrary::image(github, 32, 1);
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(first.cacheKey(), BrandIconLibrary::image(github, 32, 1).cacheKey());
    // A near-black brand turns white on a dark background.
    const QImage dark = BrandIconLibrary::image(github, 32, 1, true);
    EXPECT_GT(qGray(dark.pixel(16, 4)) + qGray(dark.pixel(4, 16)) + qGray(dark.pixel(16, 16)), 0);
    EXPECT_TRUE(BrandIconLibrary::image(link({}, QStringLiteral("https://example.org")), 32, 1).isNull());
}

TEST(LinkTiles, NamesMonogramsAndColours)
{
    EXPECT_EQ(FavoriteLinkTile::name(link(QStringLiteral("  Docs "), QStringLiteral("https://a.b"))), QStringLiteral("Docs"));
    EXPECT_EQ(FavoriteLinkTile::name(link({}, QStringLiteral("https://www.example.com/x"))), QStringLiteral("example.com"));
    EXPECT_EQ(FavoriteLinkTile::name(link({}, QStringLiteral("nonsense"))), QStringLiteral("Link"));

    const struct
    {
        const char16_t *title;
        const char16_t *url;
        const char16_t *monogram;
    } cases[] = {
        {u"Open AI Labs", u"https://a.b", u"OA"}, {u"github", u"https://a.b", u"GI"},
        {u"", u"https://docs.example.com", u"DE"}, {u"-foo", u"https://a.b", u"-F"},
        {u"   ", u"", u""}, {u"\u00e9cole normale", u"https://a.b", u"\u00c9N"},
    };
    for (const auto &each : cases)
        EXPECT_EQ(LargeLinkIcon::monogram(link(QString::fromUtf16(each.title), QString::fromUtf16(each.url))),
                  QString::fromUtf16(each.monogram));
    EXPECT_EQ(LargeLinkIcon::colorIndex(link(QStringLiteral("abc"), QString())), 0);
    EXPECT_EQ(LargeLinkIcon::colorIndex(link(QString(), QString())), 0);
    EXPECT_EQ(LargeLinkIcon::colorIndex(link(QStringLiteral("b"), QString())), 98 % 7);
    EXPECT_EQ(LargeLinkIcon::monogramPointSize(QStringLiteral("A")), 24);
    EXPECT_EQ(LargeLinkIcon::monogramPointSize(QStringLiteral("AB")), 20);
}

TEST(LinksCardRules, NineNewestFavouritesInStableOrder)
{
    QList<SavedLink> links;
    for (int i = 0; i < 10; ++i)
        links.append(link(QString::number(i), QStringLiteral("https://s%1.org").arg(i), i));
    links.append(link(QStringLiteral("hidden"), QStringLiteral("https://h.org"), 59, false));
    links.append(link(QStringLiteral("tie"), QStringLiteral("https://t.org"), 9));
    const QList<SavedLink> shown = LinksCard::visibleLinks(links);
    ASSERT_EQ(shown.size(), 9);
    EXPECT_EQ(shown[0].title, QStringLiteral("9"));
    EXPECT_EQ(shown[1].title, QStringLiteral("tie"));
    EXPECT_EQ(shown[8].title, QStringLiteral("2"));
}

class LinksCardTest : public CardStateFixture
{
protected:
    void SetUp() override
    {
        CardStateFixture::SetUp();
        card = std::make_unique<LinksCard>(*state);
        card->resize(282, 600);
        card->show();
        card->activateWindow();
    }
    void TearDown() override
    {
        card.reset();
        CardStateFixture::TearDown();
    }
    std::unique_ptr<LinksCard> card;
};

TEST_F(LinksCardTest, ComposerMovesTheFocusAndSaves)
{
    EXPECT_FALSE(card->isComposing());
    card->composerAction();
    EXPECT_TRUE(card->isComposing());
    QTest::qWait(1);
    EXPECT_EQ(card->focusedComposerField(), LinksCard::ComposerField::title);

    card->titleField()->setText(QStringLiteral("Docs"));
    card->urlField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(card->composerButton()->isSaving());
    card->composerAction();
    EXPECT_EQ(card->focusedComposerField(), LinksCard::ComposerField::url);
    card->titleField()->clear();
    card->composerAction();
    EXPECT_EQ(card->focusedComposerField(), LinksCard::ComposerField::title);

    // Return in the site name does nothing.
    card->urlField()->setText(QStringLiteral("docs.example.org"));
    QTest::keyClick(card->titleField(), Qt::Key_Return);
    EXPECT_TRUE(state->links().isEmpty());
    EXPECT_TRUE(card->composerButton()->isSaving());
    QTest::keyClick(card->urlField(), Qt::Key_Return);
    ASSERT_EQ(state->links().size(), 1);
    EXPECT_EQ(state->links().first().url, QStringLiteral("https://docs.example.org"));
    EXPECT_FALSE(card->isComposing());
    EXPECT_TRUE(card->urlField()->text().isEmpty());
    EXPECT_EQ(card->focusedComposerField(), LinksCard::ComposerField::none);
    EXPECT_EQ(card->grid()->tiles().size(), 1);
    EXPECT_FALSE(card->emptyState()->isVisibleTo(card.get()));
}

TEST_F(LinksCardTest, ARejectedAddressStaysWithItsReason)
{
    card->beginComposing();
    card->titleField()->setText(QStringLiteral("Mine"));
    card->urlField()->setText(QStringLiteral("my site"));
    card->addLink();
    EXPECT_TRUE(state->links().isEmpty());
    EXPECT_TRUE(card->isComposing());
    EXPECT_EQ(card->titleField()->text(), QStringLiteral("Mine"));
    EXPECT_EQ(card->urlField()->text(), QStringLiteral("my site"));
    EXPECT_FALSE(card->rejection().isEmpty());
    // Fixed, it is saved and the reason goes.
    card->urlField()->setText(QStringLiteral("mysite.example"));
    card->addLink();
    EXPECT_EQ(state->links().size(), 1);
    EXPECT_TRUE(card->rejection().isEmpty());
}

// Links kept on disk that were not loaded (a file too large) are said on
// the card, over its empty list, and a link added there stays off the disk.
TEST_F(LinksCardTest, LinksThatWereNotLoadedAreSaid)
{
    card.reset();
    state.reset();
    {
        QFile file(recordPath(QStringLiteral("links")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(LocalStore::maximumRecordBytes + 1));
    }
    state = std::make_unique<AppState>(platform.ports(), records.path());
    state->start();
    card = std::make_unique<LinksCard>(*state);
    card->resize(282, 600);
    card->show();
    const QString said =
        QStringLiteral("Not saved: the saved copy could not be loaded, so it is kept as it is. See Local Data in Settings.");
    EXPECT_EQ(card->saveStatus(), said);
    QApplication::processEvents();
    const auto *line = card->findChild<KitText *>(QStringLiteral("links.saveStatus"));
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->isElided()) << line->lines().join(u'|').toStdString();

    card->beginComposing();
    card->urlField()->setText(QStringLiteral("docs.example.org"));
    card->addLink();
    settleRecords();
    EXPECT_EQ(card->grid()->tiles().size(), 1);
    EXPECT_EQ(card->saveStatus(), said);
    EXPECT_EQ(QFileInfo(recordPath(QStringLiteral("links"))).size(), LocalStore::maximumRecordBytes + 1);
}

// A link the data folder refused is said under the composer until it is
// written.
TEST_F(LinksCardTest, ALinkThatCouldNotBeWrittenIsSaidUntilItIs)
{
    removeRecord(QStringLiteral("links"));
    ASSERT_TRUE(QDir().mkpath(recordPath(QStringLiteral("links"))));
    card->beginComposing();
    card->urlField()->setText(QStringLiteral("docs.example.org"));
    card->addLink();
    EXPECT_TRUE(card->saveStatus().isEmpty());
    settleRecords();
    EXPECT_EQ(card->saveStatus(), QStringLiteral("Not saved yet: the data folder cannot be written. Amvo will try again."));
    EXPECT_EQ(card->grid()->tiles().size(), 1);

    ASSERT_TRUE(QDir(recordPath(QStringLiteral("links"))).removeRecursively());
    state->persist();
    settleRecords();
    EXPECT_TRUE(card->saveStatus().isEmpty());
    EXPECT_TRUE(QFileInfo(recordPath(QStringLiteral("links"))).isFile());
}

TEST_F(LinksCardTest, SearchBarAndProviderMenu)
{
    EXPECT_FALSE(card->searchButton()->isEnabled());
    card->searchField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(card->searchButton()->isEnabled());
    card->searchField()->setText(QStringLiteral(" qt drag "));
    EXPECT_TRUE(card->searchButton()->isEnabled());

    const QList<QAction *> entries = card->providerMenu()->menu()->actions();
    ASSERT_GE(entries.size(), 3);
    EXPECT_EQ(entries[0]->data().toString(), QStringLiteral("google"));
    EXPECT_TRUE(entries[0]->isChecked());
    entries[2]->trigger();
    EXPECT_EQ(state->selectedWebSearchProviderID(), QStringLiteral("youtube"));
    EXPECT_TRUE(card->providerMenu()->menu()->actions()[2]->isChecked());
    QTest::keyClick(card->searchField(), Qt::Key_Return);
    EXPECT_EQ(card->searchField()->text(), QStringLiteral(" qt drag "));
}

TEST_F(LinksCardTest, SearchColoursFollowTheTheme)
{
    platform.preferences.setValue(QStringLiteral("tovikTheme"), QStringLiteral("heroLight"));
    platform.preferences.setValue(QStringLiteral("tovikHeroColorHex"), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(WebSearchButton::foreground(), QColor::fromRgbF(0.07f, 0.08f, 0.095f));
    platform.preferences.setValue(QStringLiteral("tovikHeroColorHex"), QStringLiteral("#0D6CE8"));
    EXPECT_EQ(WebSearchButton::foreground(), QColor(Qt::white));
    platform.preferences.setValue(QStringLiteral("tovikTheme"), QStringLiteral("activeDark"));
    EXPECT_EQ(WebSearchButton::foreground(), QColor(Qt::black));
    EXPECT_EQ(WebSearchButton::tint(), QColor::fromRgbF(0.31f, 0.9f, 0.365f));
}

TEST_F(LinksCardTest, TilesDeleteThroughTheState)
{
    QList<SavedLink> links;
    for (int i = 0; i < 10; ++i)
        links.append(link(QString::number(i), QStringLiteral("https://s%1.org").arg(i), i));
    state->setLinks(links);
    ASSERT_EQ(card->grid()->tiles().size(), 9);
    auto *newest = static_cast<FavoriteLinkTile *>(card->grid()->tiles().first());
    EXPECT_EQ(newest->link().title, QStringLiteral("9"));
    newest->contextMenu()->actions()[1]->trigger();
    QTest::qWait(1);
    ASSERT_EQ(card->grid()->tiles().size(), 9);
    EXPECT_EQ(static_cast<FavoriteLinkTile *>(card->grid()->tiles().last())->link().title, QStringLiteral("0"));
    EXPECT_EQ(card->grid()->columnCount(282 - 28), 3);
}

TEST_F(LinksCardTest, TilesOpenAndCopyTheStoredAddress)
{
    state->setLinks({link(QStringLiteral("Docs"), QStringLiteral("https://docs.example.org/a?b=1")),
                     link(QStringLiteral("Broken"), QStringLiteral("::not a url"), 1)});
    ASSERT_EQ(card->grid()->tiles().size(), 2);
    auto *broken = static_cast<FavoriteLinkTile *>(card->grid()->tiles()[0]);
    auto *docs = static_cast<FavoriteLinkTile *>(card->grid()->tiles()[1]);
    QTest::mouseClick(docs, Qt::LeftButton);
    QTest::mouseClick(broken, Qt::LeftButton);
    ASSERT_EQ(platform.urlOpener.opened.size(), 1);
    EXPECT_EQ(platform.urlOpener.opened.first(), QUrl(QStringLiteral("https://docs.example.org/a?b=1")));
    docs->contextMenu()->actions()[0]->trigger();
    EXPECT_EQ(platform.clipboard.text(), QStringLiteral("https://docs.example.org/a?b=1"));
}
