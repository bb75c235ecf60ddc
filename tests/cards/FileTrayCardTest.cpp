/*
 * Drives the File Tray card and its parts with synthetic mouse, drag and drop events or changes to
 * the state, then reads back what the rows, headers, buttons, status line and caches report. Files
 * are first looked at and pictures then decoded on worker threads, with the answers arriving
 * through the event loop, so a test has to let both run before it checks a result. The facts
 * cache, picture cache, decode queue and worker pool are shared beyond a single card. Tests that
 * count in them therefore clear them or take a baseline first, and those that install a decoder
 * take it out again.
 */
#include "PlainText.h"
#include "CardStateFixture.h"
#include "WaitFor.h"

#include "cards/filetray/ClipboardEntryText.h"
#include "cards/filetray/ClipboardItemIcon.h"
#include "cards/filetray/ClipboardRow.h"
#include "cards/filetray/FileFactsCache.h"
#include "cards/filetray/FileTrayCard.h"
#include "cards/filetray/FileTrayDragSource.h"
#include "cards/filetray/FileTrayDropZone.h"
#include "cards/filetray/FileTrayIcon.h"
#include "cards/filetray/FileTrayRow.h"
#include "kit/KitText.h"
#include "cards/filetray/ThumbnailCache.h"
#include "cards/filetray/TraySectionHeader.h"
#include "core/WorkerPool.h"
#include "services/ImageDecodeQueue.h"
#include "rail/EmptyState.h"
#include "rail/RailIconButton.h"
#include "kit/KitButton.h"
#include "theme/RailModulePresentation.h"
#include "services/ClipboardCaptureResult.h"

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <sys/stat.h>

namespace {

// What the launcher was handed: the count adds up over a whole test, while the addresses are those
// of the latest drag.
struct DragRecord
{
    int count = 0;
    QList<QUrl> urls;
};

// Sends one mouse event straight to the widget and returns once it is handled, so the caller can
// check the outcome on the next line. The position keeps its fraction, which lets a test tell 3
// points from 3.01.
void press(QWidget *widget, QPointF at, QEvent::Type type, Qt::MouseButtons buttons)
{
    // As Qt reports them, a move names no changed button, and the held buttons are those after the
    // event: left for a press or a drag, none for a release.
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// One source and one record serve all the steps, so the expected counts carry on from step to
// step: clicks go 1, 1, 2, 3 and drags 0, 1, 2, 2.
TEST(FileTrayDragSource, ClickOrDragByTheThreeRuleAndTwelveAtMost)
{
    FileTrayDragSource source;
    source.resize(200, 60);
    int clicks = 0;
    source.onClick = [&] { ++clicks; };
    DragRecord record;
    // Stands in for the system drag, which would run an event loop of its own. The launcher owns
    // the data it is given, so it copies the addresses out and then deletes it.
    source.setLauncher([&](QMimeData *data, const QPixmap &, const QPoint &) {
        ++record.count;
        record.urls = data->urls();
        delete data;
    });
    QList<QUrl> urls;
    // Three more files than a drag carries, so that the cut after the twelfth shows.
    for (int i = 0; i < 15; ++i)
        urls.append(QUrl::fromLocalFile(QStringLiteral("/tmp/file-%1").arg(i)));
    source.setUrls(urls);

    // Exactly 3 points is still a click.
    press(&source, QPointF(50, 30), QEvent::MouseButtonPress, Qt::LeftButton);
    press(&source, QPointF(53, 30), QEvent::MouseMove, Qt::LeftButton);
    press(&source, QPointF(53, 30), QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(record.count, 0);

    // 3.01 points starts one drag of the first twelve, and no click.
    press(&source, QPointF(50, 30), QEvent::MouseButtonPress, Qt::LeftButton);
    press(&source, QPointF(53.01, 30), QEvent::MouseMove, Qt::LeftButton);
    // Still the same press, now 20 points from where it began: it must not launch a second drag.
    press(&source, QPointF(70, 30), QEvent::MouseMove, Qt::LeftButton);
    press(&source, QPointF(70, 30), QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(record.count, 1);
    EXPECT_EQ(record.urls, urls.mid(0, 12));
    // The release that ends a drag adds no click.
    EXPECT_EQ(clicks, 1);

    // The next press and release is a click again; new files taken mid-press
    // are what a later drag carries.
    press(&source, QPointF(50, 30), QEvent::MouseButtonPress, Qt::LeftButton);
    press(&source, QPointF(50, 30), QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(clicks, 2);
    press(&source, QPointF(50, 30), QEvent::MouseButtonPress, Qt::LeftButton);
    // The files change between the press and the move, so the drag has to read them when it starts
    // and not when the button goes down. The move that follows is 10 points each way, about 14 in
    // all, well past the threshold.
    source.setUrls({urls[3]});
    press(&source, QPointF(60, 40), QEvent::MouseMove, Qt::LeftButton);
    EXPECT_EQ(record.urls, QList<QUrl>{urls[3]});
    press(&source, QPointF(60, 40), QEvent::MouseButtonRelease, Qt::NoButton);

    // Without files a press can only be a click.
    source.setUrls({});
    press(&source, QPointF(50, 30), QEvent::MouseButtonPress, Qt::LeftButton);
    press(&source, QPointF(90, 30), QEvent::MouseMove, Qt::LeftButton);
    press(&source, QPointF(90, 30), QEvent::MouseButtonRelease, Qt::NoButton);
    // The 40 point move launched nothing; the two are the drags from before, and the release
    // counts as the third click.
    EXPECT_EQ(record.count, 2);
    EXPECT_EQ(clicks, 3);
}

// Gives each test a shown card on the base fixture's state, a temporary folder for its files, and
// helpers that drop data on the card and wait for the workers.
class FileTrayCardTest : public CardStateFixture
{
protected:
    void SetUp() override
    {
        CardStateFixture::SetUp();
        card = std::make_unique<FileTrayCard>(*state);
        // The height matters to drop(), whose point (100, 800) has to lie inside the card.
        card->resize(282, 900);
        card->show();
    }
    void TearDown() override
    {
        // The card was built on the state, so it goes before the base fixture is torn down. A test
        // may have reset it already, and then this does nothing.
        card.reset();
        CardStateFixture::TearDown();
    }
    // Writes the bytes over whatever the file held and returns its full path. The file is closed
    // on return, so its content is on disk for whoever reads it next.
    QString writeFile(const QString &name, const QByteArray &bytes = "x")
    {
        QFile file(files.path() + u'/' + name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
    // Saves a 64 by 40 red picture in the format its extension names, in either letter case. A
    // padTo above zero is the total size wanted in bytes, not the amount to add.
    QString writePNG(const QString &name, qint64 padTo = 0)
    {
        QImage image(64, 40, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = files.path() + u'/' + name;
        image.save(path);
        if (padTo > 0) {
            QFile file(path);
            file.open(QIODevice::Append);
            // Zeros are added after the picture's own data, where they leave it readable. A
            // picture of 200 bytes padded to 1000 would get 800 of them.
            file.write(QByteArray(padTo - file.size(), '\0'));
        }
        return path;
    }
    // Sends an enter and then a drop to the card, with only the formats whose arguments are not
    // empty. The drop is sent even when the enter was refused, so the two answers are checked
    // apart.
    void drop(const QList<QUrl> &urls, const QString &text = {}, const QString &dataType = {},
              const QByteArray &dataBytes = {})
    {
        QMimeData data;
        if (!urls.isEmpty())
            data.setUrls(urls);
        if (!text.isEmpty())
            data.setText(text);
        if (!dataType.isEmpty())
            data.setData(dataType, dataBytes);
        const QPoint at(100, 800);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(card.get(), &enter);
        lastEnterAccepted = enter.isAccepted();
        // Read between the two events, because the drop ends the targeting.
        targetedWhileOver = card->dropZone()->isTargeted();
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(card.get(), &dropped);
        lastDropAccepted = dropped.isAccepted();
        settle(); // the dropped files are looked at off the main thread
    }
    // Waits at most about a second in the pool, so it returns even while a test holds a worker
    // back on a semaphore. Waiting and event handling take turns because an answer delivered here
    // can start further work, as a look at a file leads to a decode.
    void settle()
    {
        for (int i = 0; i < 10; ++i) {
            WorkerPool::shared().waitForDone(100);
            QApplication::processEvents();
        }
    }
    // Until every piece of work handed to the workers has ended (none may
    // be held back) and its answer has arrived.
    void settleAll()
    {
        // One round would miss work that is started by the answers of the first, such as a decode
        // that follows a look. The wait has no time limit, so a blocked worker would hang the test
        // here.
        for (int i = 0; i < 3; ++i) {
            WorkerPool::shared().waitForDone();
            QApplication::processEvents();
        }
    }

    QTemporaryDir files;
    std::unique_ptr<FileTrayCard> card;
    // These three hold the outcome of the latest drop() and are overwritten by the next.
    bool lastEnterAccepted = false;
    bool lastDropAccepted = false;
    bool targetedWhileOver = false;
};

// The zone's title has no line limit: in a narrow card it wraps whole and
// the zone grows to hold it, in either state.
TEST(FileTrayDropZoneTest, TheTitleWrapsWholeAndTheZoneGrowsForIt)
{
    FileTrayDropZone zone;
    for (const bool targeted : {false, true}) {
        zone.setTargeted(targeted);
        // The height with the title on one line, against which the narrow height is measured.
        const int wide = zone.heightForWidth(600);
        EXPECT_EQ(zone.titleLines(600), QStringList{zone.title()});
        const QStringList narrow = zone.titleLines(190);
        ASSERT_GT(narrow.size(), 1) << targeted;
        // Joined by single spaces the lines must give the title back, so no word may be lost,
        // shortened or split.
        EXPECT_EQ(narrow.join(u' '), zone.title());
        EXPECT_GT(zone.heightForWidth(190), wide);
    }
}

TEST_F(FileTrayCardTest, EmptyTray)
{
    // isVisibleTo asks whether the widget would show if the card did, so the answer does not hang
    // on the window itself being on screen.
    EXPECT_TRUE(card->trayEmptyState()->isVisibleTo(card.get()));
    EXPECT_FALSE(card->shareButton()->isEnabled());
    EXPECT_FALSE(card->clearAllButton()->isEnabled());
    EXPECT_EQ(plain(card->trayHeader()->subtitle()), QStringLiteral("0 items"));
    EXPECT_EQ(plain(card->clipboardHeader()->subtitle()), QStringLiteral("0 captured"));
    EXPECT_FALSE(card->clearClipboardButton()->isEnabled());
    EXPECT_TRUE(card->clipboardEmptyState()->isVisibleTo(card.get()));
}

TEST_F(FileTrayCardTest, FilesDroppedAnywhereAreHeldTextIsRefused)
{
    const QString first = writeFile(QStringLiteral("a.txt"));
    const QString second = writePNG(QStringLiteral("b.PNG"));
    // Starts on another module, so that the switch to the tray made by the drop can be seen.
    state->setSelectedModule(RailModule::today);
    drop({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    EXPECT_TRUE(lastEnterAccepted);
    EXPECT_TRUE(targetedWhileOver);
    EXPECT_TRUE(lastDropAccepted);
    EXPECT_FALSE(card->dropZone()->isTargeted());
    EXPECT_EQ(state->selectedModule(), RailModule::fileTray);
    ASSERT_EQ(card->trayRows().size(), 2);
    EXPECT_EQ(plain(card->trayHeader()->subtitle()), QStringLiteral("2 items"));
    EXPECT_TRUE(card->shareButton()->isEnabled());

    drop({}, QStringLiteral("just text"));
    EXPECT_FALSE(lastEnterAccepted);
    EXPECT_FALSE(lastDropAccepted);
    EXPECT_EQ(card->trayRows().size(), 2);
}

// Applications that drag files as text, or as data items of their own,
// name them by file:// address, one a line; those are held. A path without
// the scheme is not an address.
TEST_F(FileTrayCardTest, TextAndDataItemsHoldingFileAddressesAreFiles)
{
    const QString one = writeFile(QStringLiteral("one.txt"));
    const QString two = writeFile(QStringLiteral("two.txt"));
    const QString three = writeFile(QStringLiteral("three.txt"));
    const QString address = QUrl::fromLocalFile(one).toString();
    // This format carries the address and then a title, in UTF-16. The table below passes two
    // bytes for each code unit, and expects one file held, since the title line is no address.
    const QString mozilla = QUrl::fromLocalFile(three).toString() + QStringLiteral("\nthree");
    const struct
    {
        const char *name;
        QString text;
        QString dataType;
        QByteArray data;
        qsizetype held;
    } cases[] = {
        {"a path is no address", one, {}, {}, 0},
        {"plain text", address, {}, {}, 1},
        {"two lines of text", address + u'\n' + QUrl::fromLocalFile(two).toString(), {}, {}, 2},
        {"a Mozilla address item", {}, QStringLiteral("text/x-moz-url"),
         QByteArray(reinterpret_cast<const char *>(mozilla.utf16()), mozilla.size() * 2), 1},
    };
    for (const auto &c : cases) {
        // Empties the tray before each case, so the size counts that case's files alone.
        state->setFileTrayItems({});
        drop({}, c.text, c.dataType, c.data);
        // A drop in which no address is found is refused outright, not accepted with nothing held.
        EXPECT_EQ(lastDropAccepted, c.held > 0) << c.name;
        EXPECT_EQ(state->fileTrayItems().size(), c.held) << c.name;
    }
    // The tray still holds what the last case dropped, which shows that the UTF-16 address was
    // read correctly and not merely counted.
    EXPECT_EQ(state->fileTrayItems().first().url, QUrl::fromLocalFile(three));
}

TEST_F(FileTrayCardTest, RowsToggleSelectionAndDragTheSelection)
{
    QList<QUrl> urls;
    for (const QString &name : {QStringLiteral("1.txt"), QStringLiteral("2.txt"), QStringLiteral("3.txt")})
        urls.append(QUrl::fromLocalFile(writeFile(name)));
    state->addFileTrayURLs(urls);
    ASSERT_EQ(card->trayRows().size(), 3);
    FileTrayRow *top = card->trayRows()[0];
    FileTrayRow *bottom = card->trayRows()[2];
    // A click is a press and a release in place.
    QTest::mouseClick(top->dragSource(), Qt::LeftButton);
    QTest::mouseClick(bottom->dragSource(), Qt::LeftButton);
    EXPECT_TRUE(top->isSelected());
    // The second click added to the selection instead of replacing it.
    EXPECT_TRUE(bottom->isSelected());
    EXPECT_FALSE(card->trayRows()[1]->isSelected());
    // A selected row drags every selected file in tray order; an unselected
    // one only its own.
    EXPECT_EQ(top->dragSource()->urls(), (QList<QUrl>{top->item().url, bottom->item().url}));
    EXPECT_EQ(bottom->dragSource()->urls(), (QList<QUrl>{top->item().url, bottom->item().url}));
    EXPECT_EQ(card->trayRows()[1]->dragSource()->urls(), QList<QUrl>{card->trayRows()[1]->item().url});

    // Remove takes the entry, never the file.
    const QString removedPath = top->item().url.toLocalFile();
    // The row belongs to the entry being removed, so its path was read before the click and the
    // row is not used after it.
    top->removeButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(card->trayRows().size(), 2);
    EXPECT_TRUE(QFile::exists(removedPath));

    // Clear All keeps the status line.
    state->setFileTrayAirDropStatusMessage(QStringLiteral("Drop files first"));
    card->clearAllButton()->click();
    QApplication::processEvents();
    EXPECT_TRUE(state->fileTrayItems().isEmpty());
    EXPECT_TRUE(state->selectedFileTrayIDs().isEmpty());
    // The message outlives the files: the tray and the selection are empty, yet the line still
    // shows.
    EXPECT_TRUE(card->shareStatus()->isVisibleTo(card.get()));
}

// A clipboard history the data folder refused is said on the card's status
// line, over what the last share came to, until it is written.
TEST_F(FileTrayCardTest, AHistoryThatCouldNotBeWrittenIsSaidUntilItIs)
{
    state->setFileTrayAirDropStatusMessage(QStringLiteral("Sent to Phone"));
    state->setFileTrayAirDropStatusTint(StatusTint::success);
    removeRecord(QStringLiteral("clipboardItems"));
    // A folder in the record's place makes writing the file fail whatever rights the test runs
    // with. The record has to be removed first, as a folder cannot be made where a file stands.
    ASSERT_TRUE(QDir().mkpath(recordPath(QStringLiteral("clipboardItems"))));
    ClipboardItem copy;
    copy.id = QUuid::createUuid();
    copy.kind = ClipboardItemKind::text;
    copy.title = copy.value = QStringLiteral("copied words");
    copy.dateAdded = platform.clock.now();
    state->addClipboardCaptureResult({copy});
    settleRecords();
    EXPECT_EQ(card->shareStatus()->text(),
              QStringLiteral("Not saved yet: the data folder cannot be written. Amvo will try again."));
    // The copy is shown although it could not be saved: a failed write does not take it out of the
    // history.
    EXPECT_EQ(card->clipboardRows().size(), 1);

    ASSERT_TRUE(QDir(recordPath(QStringLiteral("clipboardItems"))).removeRecursively());
    // With the folder out of the way, this asks for the write again.
    state->persist();
    settleRecords();
    // The share message was only covered by the warning, so it comes back unchanged once the write
    // succeeds.
    EXPECT_EQ(card->shareStatus()->text(), QStringLiteral("Sent to Phone"));
    EXPECT_TRUE(QFileInfo(recordPath(QStringLiteral("clipboardItems"))).isFile());
}

TEST_F(FileTrayCardTest, PicturesByExtensionDecodedOffTheMainThread)
{
    EXPECT_TRUE(FileTrayIcon::hasImageExtension(QUrl::fromLocalFile(QStringLiteral("/a/B.PNG"))));
    EXPECT_FALSE(FileTrayIcon::hasImageExtension(QUrl::fromLocalFile(QStringLiteral("/a/b.tif"))));
    EXPECT_FALSE(FileTrayIcon::hasImageExtension(QUrl::fromLocalFile(QStringLiteral("/a/b.pdf"))));
    FileTrayIcon picture(QUrl::fromLocalFile(writePNG(QStringLiteral("shot.PNG"))));
    FileTrayIcon broken(QUrl::fromLocalFile(writeFile(QStringLiteral("broken.png"), "no picture")));
    FileTrayIcon gone(QUrl::fromLocalFile(files.path() + QStringLiteral("/gone.png")));
    // Looked at, then decoded, each off the main thread.
    EXPECT_FALSE(picture.showsPicture());
    // The picture needs a look and then a decode, so the workers and the event loop are run again
    // on each try until it shows.
    EXPECT_TRUE(waitFor([&] {
        settle();
        return picture.showsPicture();
    }));
    EXPECT_FALSE(broken.showsPicture());
    EXPECT_FALSE(gone.showsPicture());
    // Even with a null first argument there is an icon to paint.
    EXPECT_FALSE(FileTrayIcon::typeIcon(nullptr, 36, 1).isNull());
}

// Painting a tile reads memory only: neither a pipe nor an extensionless
// gigabyte is ever opened on the main thread, and each file is looked at
// (its type sniffed) once per version, on Amvo's workers.
TEST_F(FileTrayCardTest, TilesNeverLookAtTheirFilesWhilePainting)
{
    const QString fifo = files.path() + QStringLiteral("/pipe");
    // Opening a pipe for reading blocks until someone writes to it, so a look that opened this one
    // would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString sparse = files.path() + QStringLiteral("/sparse");
    QFile(sparse).open(QIODevice::WriteOnly);
    // Sets the length to 1,073,741,824 bytes without writing any content, which stays quick on
    // file systems with sparse files.
    QFile::resize(sparse, qint64(1) << 30);
    QList<QUrl> held{QUrl::fromLocalFile(fifo), QUrl::fromLocalFile(sparse)};
    for (int n = 0; n < 20; ++n)
        held.append(QUrl::fromLocalFile(writeFile(QStringLiteral("held-%1").arg(n))));
    state->setFileTrayItems({});
    for (const QUrl &url : held)
        state->setFileTrayItems(state->fileTrayItems() + QList<FileTrayItem>{{QUuid::createUuid(), url, platform.clock.now()}});
    settle();
    ASSERT_EQ(card->trayRows().size(), 22);
    // The facts must already be in the cache after settling; an empty answer would mean that the
    // look has not ended.
    const std::optional<FileFacts> pipeFacts = FileFactsCache::shared().request(fifo);
    ASSERT_TRUE(pipeFacts);
    EXPECT_EQ(pipeFacts->kind, FileFacts::Kind::other);
    const std::optional<FileFacts> sparseFacts = FileFactsCache::shared().request(sparse);
    ASSERT_TRUE(sparseFacts);
    EXPECT_EQ(sparseFacts->size, qint64(1) << 30);
    EXPECT_FALSE(sparseFacts->mimeName.isEmpty());
    // Taken after the requests above, so that a look started by them could not be blamed on
    // painting.
    const int looks = FileFactsCache::shared().looksStarted();
    for (int paint = 0; paint < 3; ++paint)
        card->grab();
    settle();
    EXPECT_EQ(FileFactsCache::shared().looksStarted(), looks);
}

TEST_F(FileTrayCardTest, ThePictureCacheStaysWithinItsBounds)
{
    ThumbnailCache &cache = ThumbnailCache::shared();
    // The cache outlives a single test, so it is emptied here and again at the end to keep the
    // counts to this test's pictures.
    cache.clear();
    const QString picture = writePNG(QStringLiteral("one.png"));
    QList<QString> paths;
    for (int n = 0; n < ThumbnailCache::maximumEntries + 20; ++n) {
        paths.append(files.path() + QStringLiteral("/copy-%1.png").arg(n));
        QFile::copy(picture, paths.last());
    }
    // Many small pictures: bound by the count.
    for (const QString &path : std::as_const(paths))
        FileFactsCache::shared().refresh(path);
    // The looks are finished before pictures are asked for. It takes the wait without a time
    // limit, since with this many files a bounded one might stop early.
    settleAll();
    for (const QString &path : std::as_const(paths))
        cache.request(path, 8);
    settleAll();
    EXPECT_LE(cache.entryCount(), ThumbnailCache::maximumEntries);
    // The lower bound catches a cache that stays within its limit by throwing out nearly
    // everything.
    EXPECT_GT(cache.entryCount(), ThumbnailCache::maximumEntries / 2);
    // Few large ones: bound by the bytes.
    for (int n = 0; n < 40; ++n)
        cache.request(paths[n], 512);
    settleAll();
    // The pictures are now asked for at 512 instead of 8. A square of that side at four bytes a
    // pixel takes 1,048,576 bytes, so the byte limit counts long before the number of entries
    // does.
    EXPECT_LE(cache.byteCount(), ThumbnailCache::maximumBytes);
    EXPECT_GT(cache.byteCount(), ThumbnailCache::maximumBytes / 2);
    cache.clear();
}

// A decode that ends after its card is gone and its file has changed
// delivers nothing: the old picture never stands for the new file.
TEST_F(FileTrayCardTest, ASlowDecodeThatEndsTooLateDeliversNothing)
{
    ThumbnailCache &cache = ThumbnailCache::shared();
    cache.clear();
    // Starts with no permits, so each decode blocks in the worker until the test releases one.
    QSemaphore go;
    std::atomic<int> decodes = 0;
    cache.setDecoder([&](const QString &path, int pixels) {
        // Counted before blocking, which lets the test see that a decode is under way while it is
        // still held.
        ++decodes;
        go.acquire();
        return ThumbnailCache::decodeSquare(path, pixels);
    });
    const QString path = writePNG(QStringLiteral("slow.png"));
    state->addFileTrayURLs({QUrl::fromLocalFile(path)});
    ASSERT_TRUE(waitFor([&] {
        // Painting is what asks for the picture, and the first paint may come before the file has
        // been looked at, so each try paints again.
        card->grab();
        return decodes == 1;
    }));
    card.reset();

    QImage blue(30, 30, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(path));
    // The cached facts describe the red picture until the file is looked at again. The wait that
    // follows makes sure the new size is known before the old decode is let go.
    FileFactsCache::shared().refresh(path);
    ASSERT_TRUE(waitFor([&] { return FileFactsCache::shared().request(path)->size == QFileInfo(path).size(); }));
    QSignalSpy updated(&cache, &ThumbnailCache::updated);
    // One permit ends the decode of the old file and leaves none over, so the next decode blocks
    // again and can be seen as pending.
    go.release();
    settle();
    EXPECT_EQ(updated.count(), 0);
    EXPECT_EQ(cache.request(path, 20).state, ThumbnailCache::State::pending); // decoded anew
    go.release();
    ASSERT_TRUE(waitFor([&] { return cache.request(path, 20).state == ThumbnailCache::State::ready; }));
    EXPECT_EQ(cache.request(path, 20).image.pixelColor(10, 10), QColor(Qt::blue));
    // One decode for each version of the file: asking repeatedly while one is pending starts no
    // other.
    EXPECT_EQ(decodes, 2);
    // The decoder refers to this test's semaphore and counter, so it must be taken out before they
    // go out of scope.
    cache.setDecoder({});
    cache.clear();
}

// A card hidden before its pictures were decoded gives them up: nothing
// is decoded for a tray nobody sees, and showing it again asks anew.
TEST_F(FileTrayCardTest, AHiddenCardGivesUpThePicturesNotYetDecoded)
{
    ThumbnailCache &cache = ThumbnailCache::shared();
    cache.clear();
    std::atomic<int> decodes = 0;
    cache.setDecoder([&](const QString &path, int pixels) {
        ++decodes;
        return ThumbnailCache::decodeSquare(path, pixels);
    });
    ImageDecodeQueue &queue = ImageDecodeQueue::shared();
    // The queue is shared, so the checks below compare with what it held beforehand.
    const qsizetype pendingBefore = queue.pendingCount();
    // The files are looked at while the card is away, so the pictures are
    // asked for only once it shows, behind busy workers.
    card->hide();
    state->addFileTrayURLs({QUrl::fromLocalFile(writePNG(QStringLiteral("a.png"))),
                            QUrl::fromLocalFile(writePNG(QStringLiteral("b.png")))});
    settle();
    ASSERT_EQ(card->trayRows().size(), 2);

    QThreadPool &pool = WorkerPool::shared();
    QSemaphore hold;
    const int workers = pool.maxThreadCount();
    // Fills each thread of the pool with a task that blocks, so that decodes asked for next stay
    // in the queue where they can be counted.
    for (int n = 0; n < workers; ++n)
        pool.start([&hold] { hold.acquire(); });
    card->show();
    card->grab();
    EXPECT_EQ(queue.pendingCount(), pendingBefore + 2);
    card->hide();
    // Checked with no events handled in between: hiding takes both requests out of the queue at
    // once.
    EXPECT_EQ(queue.pendingCount(), pendingBefore);
    // One permit for each blocked task frees the whole pool. Had the requests only been put off,
    // they would be decoded during the settling that follows.
    hold.release(workers);
    settle();
    EXPECT_EQ(decodes, 0);

    card->show();
    ASSERT_TRUE(waitFor([&] {
        card->grab();
        return card->trayRows().at(0)->icon()->showsPicture() && card->trayRows().at(1)->icon()->showsPicture();
    }));
    // Two pictures, one decode each, however many times the card was painted while waiting.
    EXPECT_EQ(decodes, 2);
    cache.setDecoder({});
    cache.clear();
}

TEST_F(FileTrayCardTest, ClipboardShowsSixRowsAndTheirActions)
{
    QList<ClipboardItem> copies;
    // Seven copies, one more than the card has rows for.
    for (int i = 0; i < 7; ++i) {
        ClipboardItem copy;
        copy.id = QUuid::createUuid();
        copy.kind = ClipboardItemKind::text;
        copy.title = QStringLiteral("copy %1").arg(i);
        copy.value = copy.title;
        copy.dateAdded = platform.clock.now();
        copies.append(copy);
    }
    state->setClipboardItems(copies);
    ASSERT_EQ(card->clipboardRows().size(), 6);
    EXPECT_EQ(card->clipboardRows().first()->item().title, QStringLiteral("copy 0"));
    // The header counts the whole history, not just the rows on show.
    EXPECT_EQ(plain(card->clipboardHeader()->subtitle()), QStringLiteral("7 captured"));
    EXPECT_TRUE(card->clearClipboardButton()->isEnabled());

    ClipboardRow *row = card->clipboardRows()[1];
    row->copyButton()->click();
    EXPECT_EQ(platform.clipboard.text(), QStringLiteral("copy 1"));
    row->deleteButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(state->clipboardItems().size(), 6);
    // Deleting one of seven leaves six, so the copy that had no row moves into view and the number
    // of rows stays the same.
    EXPECT_EQ(card->clipboardRows().size(), 6);
    card->clearClipboardButton()->click();
    QApplication::processEvents();
    EXPECT_TRUE(card->clipboardRows().isEmpty());
    EXPECT_TRUE(card->clipboardEmptyState()->isVisibleTo(card.get()));
}

TEST_F(FileTrayCardTest, ClipboardIconsByKindAndSize)
{
    EXPECT_EQ(ClipboardItemIcon::symbol(ClipboardItemKind::link), QStringLiteral("link"));
    EXPECT_EQ(ClipboardItemIcon::symbol(ClipboardItemKind::text), QStringLiteral("text.alignleft"));
    EXPECT_EQ(ClipboardItemIcon::symbol(ClipboardItemKind::image), QStringLiteral("photo"));
    EXPECT_EQ(ClipboardItemIcon::symbol(ClipboardItemKind::file), QStringLiteral("doc"));

    // The limit itself still gets a thumbnail and a single byte more gets the placeholder, so the
    // two files differ by exactly one byte.
    const QString atLimit = writePNG(QStringLiteral("limit.png"), 20'971'520);
    const QString overLimit = writePNG(QStringLiteral("over.png"), 20'971'521);
    ClipboardItem image;
    image.id = QUuid::createUuid();
    image.kind = ClipboardItemKind::image;
    image.value = atLimit; // no filePath: the value is the path
    ClipboardItemIcon small(image, ClipboardRow::largeImagePreviewLimitBytes);
    small.look();
    // The value still names the file at the limit, so the placeholder expected for this icon shows
    // that a file path, where there is one, wins over the value.
    image.filePath = overLimit;
    ClipboardItemIcon large(image, ClipboardRow::largeImagePreviewLimitBytes);
    image.filePath = files.path() + QStringLiteral("/deleted.png");
    ClipboardItemIcon missing(image, ClipboardRow::largeImagePreviewLimitBytes);
    EXPECT_TRUE(waitFor([&] {
        settle();
        return small.look() == ClipboardItemIcon::Look::thumbnail;
    }));
    EXPECT_EQ(large.look(), ClipboardItemIcon::Look::largeImagePlaceholder);
    // A file that is not there falls back on the symbol of its kind.
    EXPECT_EQ(missing.look(), ClipboardItemIcon::Look::symbol);
}

TEST_F(FileTrayCardTest, SeveralDevicesAreOfferedAsAMenuAndTheTakenShareIsInTheTraysColour)
{
    state->addFileTrayURLs({QUrl::fromLocalFile(writeFile(QStringLiteral("notes.txt")))});
    // With two devices in reach the click must offer a choice, and nothing may be sent before one
    // is taken.
    platform.fileSharing.reachable = {{QStringLiteral("a_1"), QStringLiteral("Pixel")},
                                      {QStringLiteral("b_2"), QStringLiteral("Tablet")}};
    card->shareButton()->click();
    QMenu *menu = card->sharingDeviceMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Pixel"));
    EXPECT_TRUE(platform.fileSharing.sent.isEmpty());

    // Takes the second device, so that a share which always went to the first would be caught.
    menu->actions()[1]->trigger();
    ASSERT_EQ(platform.fileSharing.sent.size(), 1);
    EXPECT_EQ(platform.fileSharing.sent[0].first, QStringLiteral("b_2"));
    EXPECT_EQ(plain(card->shareStatus()->text()), QStringLiteral("Sending to Tablet with KDE Connect"));
    const QColor trayTint = RailModulePresentation::tint(RailModule::fileTray);
    EXPECT_EQ(card->shareStatus()->color(TovikColorScheme::light), trayTint);

    // A refusal reads as one, in the failure colour.
    platform.fileSharing.reach(QStringLiteral("Pixel"));
    platform.fileSharing.refuses = true;
    // This time the share goes to Pixel straight from the click, with no choice made in a menu.
    card->shareButton()->click();
    EXPECT_EQ(plain(card->shareStatus()->text()), QStringLiteral("KDE Connect could not send the files to Pixel."));
    // Checks only that the colour is no longer the tray's, not which colour stands for failure.
    EXPECT_NE(card->shareStatus()->color(TovikColorScheme::light), trayTint);
}
