/*
 * Drives the wallpapers card through the shared state and checks what its buttons, labels and
 * preview then show. Label checks follow a setter directly, since the card reacts at once, while
 * decoding, refreshing and applying run in the background and are waited for. The last two tests
 * look past the widget: one counts opens of an oversized file, the other blocks the worker pool to
 * see which decodes are queued, dropped or shared.
 */
#include "CardStateFixture.h"
#include "FileOpens.h"
#include "Slowdown.h"
#include "WaitFor.h"

#include "kit/KitText.h"
#include "cards/wallpapers/WallpaperPreview.h"
#include "cards/wallpapers/WallpapersCard.h"
#include "rail/StatusPill.h"
#include "kit/KitButton.h"
#include "core/WorkerPool.h"
#include "services/ImageDecodeQueue.h"

#include <QApplication>
#include <QImage>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

class WallpapersCardTest : public CardStateFixture
{
protected:
    void SetUp() override
    {
        // The base must run first, because the card is built on the state it prepares. The card
        // stays hidden so that each test can arrange the state before showing it.
        CardStateFixture::SetUp();
        card = std::make_unique<WallpapersCard>(*state, 214, 18);
        card->resize(282, 500);
    }
    void TearDown() override
    {
        // Reversed order: the card goes while the state it was built on is still there.
        card.reset();
        CardStateFixture::TearDown();
    }
    WallpaperCandidate candidate(const QString &id, WallpaperSource source, const QString &file)
    {
        WallpaperCandidate each;
        each.id = id;
        each.title = QStringLiteral("Picture ") + id;
        each.source = source;
        each.previewURL = QUrl::fromLocalFile(file);
        return each;
    }
    // Writes a flat 1200 by 800 picture and returns its path; the suffix in the name picks the
    // format.
    QString writePicture(const QString &name)
    {
        QImage image(1200, 800, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = files.path() + u'/' + name;
        image.save(path);
        return path;
    }

    QTemporaryDir files;
    std::unique_ptr<WallpapersCard> card;
};

TEST_F(WallpapersCardTest, WithoutACandidate)
{
    card->show();
    EXPECT_EQ(card->preview()->placeholderSymbol(), QStringLiteral("photo.on.rectangle.angled"));
    EXPECT_FALSE(card->setButton()->isEnabled());
    // isVisibleTo asks whether the label would show if the card did, so the answer does not depend
    // on the window really being on screen.
    EXPECT_FALSE(card->candidateTitle()->isVisibleTo(card.get()));
    EXPECT_EQ(card->sourcePill()->text(), QStringLiteral("WEB LIBRARY"));
    EXPECT_EQ(card->folderButton()->text(), QStringLiteral("Choose Folder"));

    state->setIsLoadingWallpaper(true);
    EXPECT_TRUE(card->preview()->showsProgress());
    EXPECT_EQ(card->refreshButton()->text(), QStringLiteral("Loading"));
    EXPECT_FALSE(card->refreshButton()->isEnabled());
    state->setIsLoadingWallpaper(false);
    // An empty message hides the status line altogether instead of leaving a blank row.
    state->setWallpaperStatusMessage(QString());
    EXPECT_FALSE(card->statusLine()->isVisibleTo(card.get()));
}

TEST_F(WallpapersCardTest, SteppingAndTheSourceActuallyUsed)
{
    const QString picture = writePicture(QStringLiteral("a.png"));
    // All three share one file, since stepping is told apart by id alone.
    const QList<WallpaperCandidate> items{candidate("1", WallpaperSource::localFolder, picture),
                                          candidate("2", WallpaperSource::localFolder, picture),
                                          candidate("3", WallpaperSource::localFolder, picture)};
    state->setWallpaperLocalFolderName(QStringLiteral("Holidays"));
    state->setWallpaperItems({items.first()});
    state->setWallpaperCandidate(items.first());
    card->show();
    // A single item leaves nowhere to step to, even though it is the current one.
    EXPECT_FALSE(card->previousButton()->isEnabled());
    EXPECT_EQ(card->sourcePill()->text(), QStringLiteral("LOCAL FOLDER"));
    EXPECT_EQ(card->folderButton()->text(), QStringLiteral("Holidays"));

    state->setWallpaperItems(items);
    EXPECT_TRUE(card->previousButton()->isEnabled());
    // Stepping wraps at both ends: back from "1", the first, lands on "3", and forward from there
    // returns to "1".
    card->previousButton()->click();
    EXPECT_EQ(state->wallpaperCandidate()->id, QStringLiteral("3"));
    card->nextButton()->click();
    EXPECT_EQ(state->wallpaperCandidate()->id, QStringLiteral("1"));

    // The folder is gone and the pictures come from the web library: the
    // label says so rather than naming the old folder.
    state->setWallpaperCandidate(candidate("w", WallpaperSource::unsplash, picture));
    EXPECT_EQ(card->sourcePill()->text(), QStringLiteral("WEB LIBRARY"));
    EXPECT_EQ(card->folderButton()->text(), QStringLiteral("Choose Folder"));
}

TEST_F(WallpapersCardTest, PreviewDecodesAtTheShownSizeOrFallsBack)
{
    // The shapes differ, so scaling in proportion is not enough. Filling a height of 214 makes the
    // 1200 by 800 source 321 wide, 67 more than the 254 asked for, and still the result must have
    // exactly the requested size.
    const QImage decoded = WallpaperPreview::decodeFilling(writePicture(QStringLiteral("big.png")), QSize(254, 214));
    EXPECT_EQ(decoded.size(), QSize(254, 214));
    EXPECT_TRUE(WallpaperPreview::decodeFilling(files.path() + QStringLiteral("/none.png"), QSize(10, 10)).isNull());

    QFile broken(files.path() + QStringLiteral("/broken.jpg"));
    broken.open(QIODevice::WriteOnly);
    broken.write("not a picture");
    broken.close();
    state->setWallpaperCandidate(candidate("b", WallpaperSource::localFolder, broken.fileName()));
    card->show();
    QSignalSpy settled(card->preview(), &WallpaperPreview::pictureSettled);
    // The decode may have settled before the spy was attached, and waiting for a signal already
    // sent would only time out. So the test waits only while the phase still says loading.
    if (card->preview()->phase() == WallpaperPreview::Phase::loading) {
        ASSERT_TRUE(settled.wait(5000));
    }
    EXPECT_EQ(card->preview()->phase(), WallpaperPreview::Phase::failed);
    // A picture that failed has a different symbol from a card with no candidate, which shows
    // "photo.on.rectangle.angled".
    EXPECT_EQ(card->preview()->placeholderSymbol(), QStringLiteral("photo"));
}

TEST_F(WallpapersCardTest, AppearingLoadsOnlyWithoutACandidateAndSetApplies)
{
    // Cleared so that any text found later must come from the refresh that appear() starts.
    state->setWallpaperStatusMessage(QString());
    card->appear();
    // A local folder that does not exist and no archive link: the refresh
    // ends with the service's own failure, shown in the status line.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state->isLoadingWallpaper(); }, scaledMs(5000)));
    EXPECT_FALSE(state->wallpaperStatusMessage().isEmpty());

    const QString picture = writePicture(QStringLiteral("set.png"));
    state->setWallpaperCandidate(candidate("s", WallpaperSource::localFolder, picture));
    state->setWallpaperStatusMessage(QString());
    // With a candidate in place the message stays empty, which shows that no second refresh
    // reported anything.
    card->appear();
    EXPECT_TRUE(state->wallpaperStatusMessage().isEmpty());
    card->setButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state->isApplyingWallpaper(); }, scaledMs(5000)));
    // Only that the outcome is reported matters here, so the check holds whether applying
    // succeeded or failed.
    EXPECT_FALSE(state->wallpaperStatusMessage().isEmpty());
    card->show();
    EXPECT_TRUE(card->statusLine()->isVisibleTo(card.get()));
}

TEST_F(WallpapersCardTest, AFileOverTheCapIsRefusedUnread)
{
    // A gigabyte named as a photo, sparse: nothing to read but its size.
    QFile huge(files.path() + QStringLiteral("/huge.jpg"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // Grows the file to 1,073,741,824 bytes without writing any data.
    ASSERT_TRUE(huge.resize(qint64(1) << 30));
    huge.close();
    // Watching begins after the test has closed its own handle and before the card learns of the
    // file, so the count covers the card's opens alone.
    FileOpens opens({huge.fileName()});
    // A watcher that failed to start would also count zero opens and let the last check pass for
    // no reason.
    ASSERT_TRUE(opens.valid());

    state->setWallpaperCandidate(candidate("huge", WallpaperSource::localFolder, huge.fileName()));
    QSignalSpy settled(card->preview(), &WallpaperPreview::pictureSettled);
    card->show();
    ASSERT_TRUE(waitFor([&] { return card->preview()->phase() == WallpaperPreview::Phase::failed; }));
    EXPECT_EQ(opens.take(), 0);
}

// The rail opened and closed, the card made and hidden again and again,
// while the workers are busy: one decode of the picture at most, and none
// at all for a card hidden before it began.
TEST_F(WallpapersCardTest, AHiddenCardGivesUpItsDecodeAndShownCardsShareOne)
{
    ImageDecodeQueue &queue = ImageDecodeQueue::shared();
    // The queue is shared by the whole process, so its counters are compared with their values at
    // the start rather than with zero.
    const qsizetype pendingBefore = queue.pendingCount();
    const quint64 startedBefore = queue.decodesStarted();
    QThreadPool &pool = WorkerPool::shared();
    QSemaphore hold;
    const int workers = pool.maxThreadCount();
    // One waiting task for each worker fills the pool, so a decode can be queued but cannot begin
    // until the semaphore is released.
    for (int n = 0; n < workers; ++n)
        pool.start([&hold] { hold.acquire(); });
    // Frees the workers even if an assertion leaves the test early. It is declared after the
    // semaphore and so runs before that is destroyed, while tasks may still be waiting on it.
    // Releasing more permits than are needed does no harm.
    const auto release = qScopeGuard([&] {
        hold.release(workers);
        pool.waitForDone();
    });

    state->setWallpaperCandidate(candidate("p", WallpaperSource::localFolder, writePicture(QStringLiteral("p.png"))));
    for (int round = 0; round < 5; ++round) {
        card = std::make_unique<WallpapersCard>(*state, 214, 18);
        card->resize(282, 500);
        card->show();
        EXPECT_EQ(card->preview()->phase(), WallpaperPreview::Phase::loading);
        // Exactly one request is pending in each round. A request left behind by an earlier card
        // would make it two in the second round and more after that.
        EXPECT_EQ(queue.pendingCount(), pendingBefore + 1);
        card->hide();
        EXPECT_EQ(queue.pendingCount(), pendingBefore);
    }
    // Releases just as many permits as there are waiting tasks. Any left over would let the next
    // set of blocking tasks straight through and the pool would not be held.
    hold.release(workers);
    pool.waitForDone();
    QCoreApplication::processEvents();
    // The pool has run dry by now, so an unchanged count means that none of the five hidden cards'
    // decodes ever began.
    EXPECT_EQ(queue.decodesStarted(), startedBefore);

    // Two cards showing the same picture at once: one decode serves both.
    for (int n = 0; n < workers; ++n)
        pool.start([&hold] { hold.acquire(); });
    // This is the card hidden in the last round; showing it again has to put its request back in
    // the queue.
    card->show();
    WallpapersCard second(*state, 214, 18);
    second.resize(282, 500);
    second.show();
    // The second card joins the request already waiting, so the count goes up by one and not by
    // two.
    EXPECT_EQ(queue.pendingCount(), pendingBefore + 1);
    hold.release(workers);
    ASSERT_TRUE(waitFor([&] {
        return card->preview()->phase() == WallpaperPreview::Phase::loaded
               && second.preview()->phase() == WallpaperPreview::Phase::loaded;
    }));
    EXPECT_EQ(queue.decodesStarted(), startedBefore + 1);
}
