// The module operations behind the cards: links, web search, notes,
// weather, now playing, wallpapers, access checks, the clipboard history and
// the File Tray, on fake ports, real files and virtual time.
#include "PlainText.h"
#include "state/AppState.h"

#include "AppStateTestAccess.h"
#include "AsyncResult.h"
#include "FakePlatform.h"
#include "LoopbackHttpServer.h"
#include "StoreFolder.h"
#include "WaitFor.h"
#include "services/ClipboardCaptureResult.h"
#include "services/NotesService.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QSemaphore>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Joins the path but creates nothing: tests that need the folder call mkpath or go through
// makeFile, which makes the parents. Both storing pictures and the deletion checks below are
// measured against this path, so it has to name the same folder the state writes copied pictures
// to.
QString clipboardFolder()
{
    return storeFolder() + u"/Clipboard";
}

// Reads a record straight from disk, past the state, so an assertion on it proves what was really
// written. A file that cannot be opened, holds broken JSON or holds something other than an array
// reads as an empty list. An expected empty result therefore does not show that the record exists;
// that takes a separate look at the file.
QJsonArray readList(const QString &name)
{
    QFile file(storeFolder() + u'/' + name + u".json");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

// Puts a record in place for a start to load, so it has to run before start() of the state that
// should see it. The file is closed when the function returns, which is what flushes the text to
// disk. Any record of the same name is overwritten.
void writeList(const QString &name, const QJsonArray &list)
{
    QDir().mkpath(storeFolder());
    QFile file(storeFolder() + u'/' + name + u".json");
    // A failed ASSERT returns from this helper only, and needs it to return void. The calling test
    // is marked failed but runs on with no record written.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(list).toJson());
}

// Returns the path it was given so that a call can be nested in an item or a URL. Missing parent
// folders are made first, because opening a file for writing does not create them. A failure to
// open is an EXPECT, since ASSERT cannot be used in a function that returns a value. An existing
// file is truncated.
QString makeFile(const QString &path, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

QString home()
{
    return QDir::homePath();
}

// Encodes a one-colour picture in memory. Equal sizes give equal bytes, so a test can call this
// again to get the expected clipboard data, and different sizes let a test tell which of two
// pictures reached the disk.
QByteArray pngBytes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A PNG that names a picture of the given size (RGB, 8 bits) and holds no
// pixels: enough for a decoder to learn the size, without the test having
// to make the picture.
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    // The CRC-32 that PNG puts after each chunk, worked out bit by bit without a table. The
    // register starts as all ones and is inverted at the end; leaving out either step gives a
    // checksum that a decoder rejects.
    const auto crc = [](const QByteArray &bytes) {
        quint32 value = 0xffffffffu;
        for (const char byte : bytes) {
            // The cast to quint8 matters where char is signed: a byte such as 0x89 would otherwise
            // widen to 0xffffff89 and flip the upper 24 bits of the register as well.
            value ^= quint8(byte);
            // 0u - (value & 1u) is a mask: all ones when the bit shifted out is 1, zero when it is
            // 0. The polynomial is thus applied only for a 1 bit, without a branch.
            for (int bit = 0; bit < 8; ++bit)
                value = (value >> 1) ^ (0xedb88320u & (0u - (value & 1u)));
        }
        return ~value;
    };
    // PNG stores its numbers with the most significant byte first, whatever the machine's own
    // order. A width of 12000 is 0x2ee0 and becomes the bytes 00 00 2e e0.
    const auto bigEndian = [](quint32 value) {
        const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
        return QByteArray(bytes, 4);
    };
    // A chunk is length, type, data and checksum. The length counts the data alone, while the
    // checksum covers type and data together, so an empty chunk still has a checksum over its four
    // type letters. The spelled-out return type turns the sum into a QByteArray before the
    // temporaries it is made from are gone.
    const auto chunk = [&](const QByteArray &type, const QByteArray &data) -> QByteArray {
        return bigEndian(quint32(data.size())) + type + data + bigEndian(crc(type + data));
    };
    // The header data is 13 bytes: four for the width, four for the height and five that set
    // depth, colour type and the coding methods. The explicit length 5 is needed because the
    // literal contains zero bytes, at which a plain C string would end.
    const QByteArray header = bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    // Both literals carry an explicit length of 8, as the second one holds zero bytes that would
    // otherwise cut it short. The sizes promised in the header are never backed by pixels, so
    // reading the size works while decoding the picture cannot.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8))
        + chunk("IEND", {});
}

// Describes a picture entry without touching the disk: the path is stored as both value and
// filePath, and whether a file is there is up to the caller. Each call draws a new id, so two
// items for one path are two different entries.
ClipboardItem imageItem(const QString &path, const QDateTime &added)
{
    ClipboardItem item;
    item.id = QUuid::createUuid();
    item.kind = ClipboardItemKind::image;
    item.title = QStringLiteral("Image");
    item.value = path;
    item.filePath = path;
    item.dateAdded = added;
    return item;
}

// A text entry carries its text as title and value and leaves filePath unset, so removing it from
// the history involves no file.
ClipboardItem textItem(const QString &text, const QDateTime &added)
{
    ClipboardItem item;
    item.id = QUuid::createUuid();
    item.kind = ClipboardItemKind::text;
    item.title = text;
    item.value = text;
    item.dateAdded = added;
    return item;
}

// MARK: Saved links

TEST(AppStateLinksTest, AddressesAreNormalisedOrRefused)
{
    // The platform is declared before the state in these tests because locals are destroyed in
    // reverse order: the state works on the fakes' ports and must go first.
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    struct Case
    {
        QString typed;
        QString title;
        QString url;        // empty: refused
        // Left empty where the title is not checked, not where an empty title is expected.
        QString savedTitle;
    };
    const QList<Case> cases{
        {u"example.org/path"_qs, QString(), u"https://example.org/path"_qs, u"example.org"_qs},
        {u"  http://Example.org/a  "_qs, u" Mine"_qs, u"http://Example.org/a"_qs, u" Mine"_qs},
        {u"HTTPS://example.org"_qs, QString(), u"HTTPS://example.org"_qs, u"example.org"_qs},
        {u"my site.org"_qs, QString(), QString(), QString()},
        {u"ftp://example.org"_qs, QString(), u"https://ftp://example.org"_qs, QString()},
        {u"http://"_qs, QString(), QString(), QString()},
        {u"   "_qs, QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        // Starting each case from an empty list lets the checks below read the case's own outcome
        // at index 0, and a refusal show as an empty list.
        state.setLinks({});
        const bool added = state.addLink(c.title, c.typed);
        EXPECT_EQ(added, !state.links().isEmpty()) << c.typed.toStdString();
        if (c.url.isEmpty() || !QUrl(c.url, QUrl::StrictMode).isValid()) {
            EXPECT_TRUE(state.links().isEmpty()) << c.typed.toStdString();
            continue;
        }
        ASSERT_EQ(state.links().size(), 1) << c.typed.toStdString();
        EXPECT_EQ(state.links()[0].url, c.url);
        if (!c.savedTitle.isEmpty()) {
            EXPECT_EQ(state.links()[0].title, c.savedTitle);
        }
        EXPECT_TRUE(state.links()[0].isFavorite);
    }
}

TEST(AppStateLinksTest, ARepeatMovesToTheTopAndTheListKeepsEighty)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    // New links go in front, so after the loop site80 is at index 0 and site1 at index 79. The
    // list is now exactly at its limit of 80, which makes the next additions test the boundary.
    for (int n = 1; n <= 80; ++n)
        state.addLink(QString(), u"site%1.org"_qs.arg(n));
    const SavedLink oldest = state.links().last();
    EXPECT_EQ(oldest.url, u"https://site1.org"_qs);

    const QUuid firstID = state.links()[79].id;
    // Moves the virtual clock so that the new date can be told from the one site1 had at first.
    // The repeat is a new entry with a new id, title and date, and the old one is removed, which
    // keeps the count at 80.
    platform.clock.advance(5s);
    state.addLink(u"Again"_qs, u"https://site1.org"_qs);
    ASSERT_EQ(state.links().size(), 80);
    EXPECT_EQ(state.links()[0].title, u"Again"_qs);
    EXPECT_NE(state.links()[0].id, firstID);
    EXPECT_EQ(state.links()[0].dateAdded, platform.clock.now());

    state.addLink(QString(), u"https://SITE2.org"_qs.toLower().replace(u"https"_qs, u"HTTPS"_qs));
    EXPECT_EQ(state.links().size(), 80); // site2 (oldest now) dropped; upper-case scheme is another entry
    EXPECT_EQ(state.links()[0].url, u"HTTPS://site2.org"_qs);
    EXPECT_EQ(state.links().last().url, u"https://site3.org"_qs);

    state.deleteLink(state.links()[0]);
    EXPECT_EQ(state.links().size(), 79);
    // Records are written on the store's own thread, so the test waits for the writer before it
    // reads the file. Without this the count could still be the one from before the deletion.
    AppStateTestAccess::settle(state);
    EXPECT_EQ(readList(u"links"_qs).size(), 79);
}

TEST(AppStateLinksTest, StartRemovesInvalidAndLegacyLinksOnce)
{
    // Builds the stored form through SavedLink's own toJson, so the record has the field names
    // that loading expects.
    const auto link = [](const QString &url, bool favorite) {
        return SavedLink{QUuid::createUuid(), u"t"_qs, url, QDateTime::currentDateTimeUtc(), favorite}.toJson();
    };
    // One entry survives out of four. The second has a scheme that is no web address, the third
    // has no host, and the last is a valid address that is not a favourite, which only the
    // one-time clean-up removes.
    writeList(u"links"_qs, {link(u"https://ok.org"_qs, true), link(u"javascript:alert(1)"_qs, true),
                            link(u"https://"_qs, true), link(u"https://copied.org"_qs, false)});
    {
        FakePlatform platform;
        AppState state(platform.ports());
        state.start();
        ASSERT_EQ(state.links().size(), 1);
        EXPECT_EQ(state.links()[0].url, u"https://ok.org"_qs);
        AppStateTestAccess::settle(state);
        EXPECT_EQ(readList(u"links"_qs).size(), 1);
        EXPECT_TRUE(platform.preferences.boolean(u"didCleanLegacyAutoCapturedFavoriteLinks"_qs));
    }
    // Once the clean-up ran, a link that is not a favourite survives starts.
    writeList(u"links"_qs, {link(u"https://ok.org"_qs, true), link(u"https://later.org"_qs, false)});
    // A new FakePlatform knows nothing of the settings the first one saved, so the flag that the
    // clean-up has run is handed in here. Without it the second link would be removed again.
    FakePlatform platform(QJsonObject{{u"didCleanLegacyAutoCapturedFavoriteLinks"_qs, true}});
    AppState state(platform.ports());
    state.start();
    EXPECT_EQ(state.links().size(), 2);
}

// A link that could not be written (a folder took the record's path; that
// stops root too) is said on the Links card's status line and kept; the
// next write that works takes it along, and quitting writes what is left.
TEST(AppStateLinksTest, ALinkThatCouldNotBeWrittenIsSaidKeptAndWrittenLater)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    // Lets the writes caused by start() finish first. One still under way could put the file back
    // between its removal and the making of the folder.
    AppStateTestAccess::settle(state);
    const QString path = storeFolder() + u"/links.json";
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));

    // addLink reports whether the address was accepted, not whether it reached the disk, so it is
    // true here although the write will be refused.
    ASSERT_TRUE(state.addLink(u"Docs"_qs, u"docs.org"_qs));
    AppStateTestAccess::settle(state);
    EXPECT_EQ(state.unsavedRecords(), QSet<LocalStore::Key>{LocalStore::Key::links});
    EXPECT_EQ(state.unsavedRecordMessage(RailModule::links),
              u"Not saved yet: the data folder cannot be written. Amvo will try again."_qs);
    for (const RailModule other : {RailModule::fileTray, RailModule::focus, RailModule::prayers})
        EXPECT_TRUE(state.unsavedRecordMessage(other).isEmpty());
    EXPECT_EQ(state.links().size(), 1);

    // A prayer switch writes another record; the link goes with it.
    ASSERT_TRUE(QDir(path).removeRecursively());
    // The virtual clock has not moved in this test, so no timed retry can have come due. That the
    // link is on disk afterwards is owed to the write this change sets off.
    state.setPrayerNotificationStates({{u"fajr"_qs, false}});
    AppStateTestAccess::settle(state);
    EXPECT_TRUE(state.unsavedRecords().isEmpty());
    EXPECT_TRUE(state.unsavedRecordMessage(RailModule::links).isEmpty());
    ASSERT_EQ(readList(u"links"_qs).size(), 1);

    // Still refused at quit: said; freed, the quit's save writes it.
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));
    state.deleteLink(state.links().first());
    // The result says whether everything that should be written was written. It is false while the
    // folder is in the way and true once the same call can replace the record.
    EXPECT_FALSE(state.persistBeforeQuit());
    ASSERT_TRUE(QDir(path).removeRecursively());
    EXPECT_TRUE(state.persistBeforeQuit());
    EXPECT_TRUE(readList(u"links"_qs).isEmpty());
    // An empty list is also what readList gives for a missing file. Only this check proves that
    // the record without the link was really written.
    EXPECT_TRUE(QFileInfo(path).isFile());
}

// A record on disk that was not loaded (too large, damaged) is kept as it
// is, so nothing changed in its module is saved: the module's status line
// says so from the start, as a failed save is said, and a change leaves
// the file as it was.
TEST(AppStateRecordsTest, ARecordThatWasNotLoadedIsSaidOnItsModule)
{
    const QString expected = u"Not saved: the saved copy could not be loaded, so it is kept as it is. See Local Data in Settings."_qs;
    // Each row pairs a record with the module that must report it. Two different records, links
    // and webSearchProviders, are both reported on the links module, so the mapping is not one
    // record to one module.
    const struct
    {
        const char *record;
        RailModule module;
        QByteArray content; // empty: one byte over the size a record may have
    } cases[] = {
        {"links", RailModule::links, {}},
        {"links", RailModule::links, "[{\"url\": "},
        {"webSearchProviders", RailModule::links, {}},
        {"clipboardItems", RailModule::fileTray, {}},
        {"pomodoro", RailModule::focus, "{\"phase\": 7, "},
        {"prayerSettings", RailModule::prayers, {}},
    };
    for (const auto &each : cases) {
        const QString name = QString::fromLatin1(each.record);
        // Each round starts without the records of the round before, so the only record that
        // cannot be loaded is the one written here. This happens while no state from an earlier
        // round is alive.
        QDir(storeFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(storeFolder()));
        const QString path = storeFolder() + u'/' + name + u".json";
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            if (each.content.isEmpty())
                ASSERT_TRUE(file.resize(LocalStore::maximumRecordBytes + 1));
            else
                file.write(each.content);
        }
        // The size stands in for the content: a save would replace the oversized or broken text
        // with valid JSON of another length.
        const qint64 size = QFileInfo(path).size();
        FakePlatform platform;
        AppState state(platform.ports());
        state.start();
        AppStateTestAccess::settle(state);
        EXPECT_EQ(state.unsavedRecordMessage(each.module), expected) << each.record;
        for (const RailModule other : {RailModule::links, RailModule::fileTray, RailModule::focus, RailModule::prayers}) {
            if (other != each.module) {
                EXPECT_TRUE(state.unsavedRecordMessage(other).isEmpty()) << each.record;
            }
        }

        // The change made where the record shows stays off the disk, and
        // the sentence stays.
        ASSERT_TRUE(state.addLink(u"Docs"_qs, u"docs.org"_qs));
        // The same three edits run for each row, so the record under test is changed in the link,
        // search provider and clipboard rows. In the focus and prayer rows the save at quit is
        // what could overwrite the file.
        state.addClipboardCaptureResult({textItem(u"copied"_qs, platform.clock.now())});
        EXPECT_TRUE(state.addWebSearchProvider(u"Mine"_qs, u"https://find.example/?q={query}"_qs).isEmpty());
        // Quitting counts as successful although one record was held back: a record kept on
        // purpose is not a failed write, and must not stop the program from closing.
        EXPECT_TRUE(state.persistBeforeQuit()) << each.record;
        AppStateTestAccess::settle(state);
        EXPECT_EQ(QFileInfo(path).size(), size) << each.record;
        EXPECT_EQ(state.unsavedRecordMessage(each.module), expected) << each.record;
    }
}

// A full disk refuses a change; room comes back and nothing else changes:
// the change is written all the same, by retries that come further apart
// while the disk stays full (1 s, 2 s, 4 s, ... never more than 10 s), so
// it is on disk long before a kill a quarter of a minute later.
TEST(AppStateRecordsTest, ARefusedChangeIsWrittenByRetriesThatBackOff)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    AppStateTestAccess::settle(state);
    const QString path = storeFolder() + u"/links.json";
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_TRUE(state.addLink(u"Docs"_qs, u"docs.org"_qs));
    AppStateTestAccess::settle(state);
    ASSERT_EQ(state.unsavedRecords(), QSet<LocalStore::Key>{LocalStore::Key::links});

    // Still full through the retries after 1 s and 2 s more.
    const auto advance = [&](std::chrono::milliseconds by) {
        // Two steps are needed per wait. Moving the clock makes a due retry start, and settling
        // lets the writer finish it, so that the next wait is counted from a refusal already
        // known.
        platform.clock.advance(by);
        AppStateTestAccess::settle(state);
    };
    // With the first refusal at 0 s, the retries fall at 1 s and 3 s. Both meet the folder and
    // fail, which puts the next one at 7 s.
    advance(1s);
    advance(2s);
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(state.unsavedRecords(), QSet<LocalStore::Key>{LocalStore::Key::links});

    // Room again: the next retry is 4 s after the last one, not sooner.
    ASSERT_TRUE(QDir(path).removeRecursively());
    // One millisecond short of the retry at 7 s. A retry on a fixed shorter step would have
    // written the file by now, and the step of 1 ms that follows shows the retry is not late
    // either.
    advance(3999ms);
    EXPECT_FALSE(QFileInfo(path).exists());
    advance(1ms);
    EXPECT_EQ(readList(u"links"_qs).size(), 1);
    EXPECT_TRUE(state.unsavedRecords().isEmpty());
    EXPECT_TRUE(state.unsavedRecordMessage(RailModule::links).isEmpty());

    // A disk full for long is tried every 10 s at most, and the first
    // refusal after a success is tried again 1 s later.
    advance(60s);
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_TRUE(state.addLink(u"More"_qs, u"more.org"_qs));
    AppStateTestAccess::settle(state);
    // Counted from the new refusal, these waits lead to retries at 1, 3, 7, 15, 25 and 35 s, all
    // refused. The wait after 8 s is 10 s and not 16 s, so the next retry is due at 45 s.
    for (const auto wait : {1s, 2s, 4s, 8s, 10s, 10s})
        advance(wait);
    ASSERT_TRUE(QDir(path).removeRecursively());
    // Stops 1 ms before the 45 s retry. The pair of checks fixes the upper limit at exactly 10 s,
    // and the two links found afterwards show that the earlier one was not lost in the rewriting.
    advance(9999ms);
    EXPECT_FALSE(QFileInfo(path).exists());
    advance(1ms);
    EXPECT_EQ(readList(u"links"_qs).size(), 2);
}

// A copy hands the records to the writer and returns: with the writer held
// up (a disk that is slow, or a large record being encoded) the copy is
// listed at once and its record lands once the writer gets to it.
TEST(AppStateClipboardTest, ACopyNeverWaitsForTheRecordsToBeWritten)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    QList<SavedLink> links;
    // The list goes in through setLinks, which takes it as it is; the limit of 80 is applied when
    // a link is added. The size makes encoding the record real work for the writer.
    for (int n = 0; n < 2000; ++n)
        links.append(SavedLink{QUuid::createUuid(), u"Entry %1"_qs.arg(n), u"https://example.org/%1"_qs.arg(n),
                               platform.clock.now(), true});
    state.setLinks(links);
    AppStateTestAccess::settle(state);

    // Starts at zero, so acquire() blocks the job queued on the writer until release(). Nothing
    // between the two may leave the test early: the writer would stay blocked and refer to a
    // semaphore that is gone. That is why the checks in between are EXPECTs and not ASSERTs.
    QSemaphore writerHeld;
    AppStateTestAccess::store(state).runAfterSaves([&writerHeld] { writerHeld.acquire(); });
    state.addClipboardCaptureResult({textItem(u"copied"_qs, platform.clock.now())});
    EXPECT_EQ(state.clipboardItems().size(), 1);
    // The record is still without the copy while the writer is held, which proves that the entry
    // listed above did not wait for it. A missing file and an empty list both pass here.
    EXPECT_TRUE(readList(u"clipboardItems"_qs).isEmpty());
    writerHeld.release();
    AppStateTestAccess::settle(state);
    EXPECT_EQ(readList(u"clipboardItems"_qs).size(), 1);
    EXPECT_EQ(readList(u"links"_qs).size(), 2000);
}

// MARK: Web search

TEST(AppStateWebSearchTest, TheQueryIsEncodedIntoEveryPlaceholder)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    // An empty answer means the provider was accepted. Adding it also selects it, so the search
    // below uses it without a further call.
    ASSERT_TRUE(state.addWebSearchProvider(u"Twice"_qs, u"https://search.example/q={query}&again={query}"_qs)
                    .isEmpty());
    // The outer blanks are trimmed and the inner one becomes %20. Characters that would change the
    // query's meaning are escaped, & as %26, = as %3D, ? as %3F and + as %2B, while the slash
    // stays. Without the escapes "&b" would start a parameter of its own.
    state.openWebSearch(u"  a&b=c?d+e f/é  "_qs);
    state.openWebSearch(u"   "_qs);
    // Only one address was opened for two calls: a query that is blank after trimming opens
    // nothing.
    ASSERT_EQ(platform.urlOpener.opened.size(), 1);
    EXPECT_EQ(platform.urlOpener.opened[0].toEncoded(),
              "https://search.example/q=a%26b%3Dc%3Fd%2Be%20f/%C3%A9&again=a%26b%3Dc%3Fd%2Be%20f/%C3%A9");

    state.setSelectedWebSearchProviderID(u"youtube"_qs);
    state.openWebSearch(u"cats"_qs);
    EXPECT_EQ(platform.urlOpener.opened.last().toString(), u"https://www.youtube.com/results?search_query=cats"_qs);
}

TEST(AppStateWebSearchTest, BadProvidersAreRefusedWithAReason)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    // The four are refused for different reasons: two have schemes other than http and https, one
    // has no {query} to fill in, and the last has no host.
    const QStringList refused{u"file:///etc/{query}"_qs, u"javascript:{query}"_qs, u"https://example.org/search"_qs,
                              u"https:///{query}"_qs};
    for (const QString &address : refused)
        EXPECT_FALSE(state.addWebSearchProvider(u"Name"_qs, address).isEmpty()) << address.toStdString();
    EXPECT_FALSE(state.addWebSearchProvider(u"   "_qs, u"https://example.org/?q={query}"_qs).isEmpty());
    EXPECT_EQ(state.webSearchProviders(), WebSearchProvider::defaults());

    EXPECT_TRUE(state.addWebSearchProvider(u" Mine "_qs, u" https://example.org/?q={query} "_qs).isEmpty());
    const WebSearchProvider mine = state.webSearchProviders().last();
    // Provider names are trimmed, unlike the titles of saved links, and the blanks around the
    // address do not make it invalid either.
    EXPECT_EQ(mine.title, u"Mine"_qs);
    EXPECT_TRUE(mine.id.startsWith(u"custom-"_qs));
    EXPECT_EQ(state.selectedWebSearchProviderID(), mine.id);
    EXPECT_EQ(platform.preferences.string(u"selectedWebSearchProviderID"_qs), mine.id);

    // The count stays at 4, three built-in providers and the added one: a built-in provider cannot
    // be deleted. Deleting the added one, which was selected, makes google the selection again, so
    // the selection never points at a provider that is gone.
    state.deleteWebSearchProvider(u"google"_qs);
    EXPECT_EQ(state.webSearchProviders().size(), 4);
    state.deleteWebSearchProvider(mine.id);
    EXPECT_EQ(state.webSearchProviders(), WebSearchProvider::defaults());
    EXPECT_EQ(state.selectedWebSearchProviderID(), u"google"_qs);
}

TEST(AppStateWebSearchTest, StoredProvidersAreReadBackWithoutBuiltInCopies)
{
    // The first stored entry reuses a built-in id with another title and address. It must give way
    // to the built-in one, or a record could redirect the google search elsewhere.
    QJsonArray stored{WebSearchProvider{u"google"_qs, u"Old"_qs, u"https://old.example/{query}"_qs, true}.toJson(),
                      WebSearchProvider{u"custom-1"_qs, u"C"_qs, u"https://c.example/{query}"_qs, false}.toJson(),
                      WebSearchProvider{u"custom-2"_qs, u"Bad"_qs, u"file:///tmp/{query}"_qs, false}.toJson()};
    writeList(u"webSearchProviders"_qs, stored);
    FakePlatform platform(QJsonObject{{u"selectedWebSearchProviderID"_qs, u"custom-gone"_qs}});
    AppState state(platform.ports());
    state.start();
    // Three built-in providers and the two custom ones make 5. The custom entry with the file
    // address is kept in the list; it is turned away when a search is opened with it.
    ASSERT_EQ(state.webSearchProviders().size(), 5);
    EXPECT_EQ(state.webSearchProviders()[0], WebSearchProvider::google());
    EXPECT_EQ(state.selectedWebSearchProviderID(), u"google"_qs);
    // A stored template that is no web address never opens anything.
    state.setSelectedWebSearchProviderID(u"custom-2"_qs);
    state.openWebSearch(u"x"_qs);
    EXPECT_TRUE(platform.urlOpener.opened.isEmpty());
}

// MARK: Notes

QString folderRecords(const QStringList &ids)
{
    // Writes a listing in the form NotesService parses: three fields per folder with a separator
    // between them and a terminator after each folder. For "f1" the fields are "f1", "Folder f1"
    // and "Local".
    QString output;
    for (const QString &id : ids)
        output += id + NotesService::fieldSeparator + u"Folder " + id + NotesService::fieldSeparator + u"Local"
            + NotesService::folderTerminator;
    return output;
}

TEST(AppStateNotesTest, LoadingFlagsDropOverlappingRefreshes)
{
    FakePlatform platform(QJsonObject{{u"selectedAppleNoteFolderID"_qs, u"f2"_qs}});
    // The responder below reads these two variables by reference, so a test step changes the next
    // answer by setting them. They are changed only after the refresh before has ended, as an
    // answer still being made could otherwise mix old and new.
    QStringList folders{u"f1"_qs, u"f2"_qs};
    std::optional<QString> failWith;
    platform.notesScriptRunner.respond = [&](const QString &, const ScriptRequest &) {
        if (failWith)
            return ScriptResult::failure(*failWith);
        return ScriptResult::success(folderRecords(folders));
    };
    AppState state(platform.ports());
    // The argument forces a listing. With false it runs only while no folders are loaded, which is
    // why the same call further down does nothing, while true asks again, except while a listing
    // is already running.
    state.refreshAppleNoteFolders(false);
    EXPECT_TRUE(state.isLoadingAppleNoteFolders());
    state.refreshAppleNoteFolders(true); // dropped: one runs
    ASSERT_TRUE(waitFor([&] { return !state.isLoadingAppleNoteFolders(); }));
    EXPECT_EQ(platform.notesScriptRunner.recordedScripts().size(), 1);
    ASSERT_EQ(state.appleNoteFolders().size(), 2);
    ASSERT_TRUE(state.selectedAppleNoteFolder());
    EXPECT_EQ(state.selectedAppleNoteFolder()->id, u"f2"_qs);

    state.refreshAppleNoteFolders(false); // folders loaded: nothing
    EXPECT_FALSE(state.isLoadingAppleNoteFolders());

    // A failed listing keeps the folders and the chosen one.
    failWith = u"Notes did not answer."_qs;
    state.refreshAppleNoteFolders(true);
    ASSERT_TRUE(waitFor([&] { return !state.isLoadingAppleNoteFolders(); }));
    // An error says nothing about which folders exist, so it must not clear the list or the
    // choice. Only a successful listing that lacks the chosen folder may do that, as the next step
    // shows.
    EXPECT_EQ(state.appleNoteFolders().size(), 2);
    EXPECT_EQ(state.selectedAppleNoteFolderID(), u"f2"_qs);

    // A listing that succeeds without it forgets it, in the settings too.
    failWith.reset();
    folders = {u"f1"_qs};
    state.refreshAppleNoteFolders(true);
    ASSERT_TRUE(waitFor([&] { return !state.isLoadingAppleNoteFolders(); }));
    EXPECT_EQ(state.selectedAppleNoteFolderID(), QString());
    // The setting is there but empty, which is different from having no setting at all.
    EXPECT_EQ(platform.preferences.string(u"selectedAppleNoteFolderID"_qs), QString());
}

TEST(AppStateNotesTest, AHiddenModuleLoadsNothingButStillSaves)
{
    FakePlatform platform(QJsonObject{{u"hiddenRailModules"_qs, QJsonArray{u"notes"_qs}}});
    AppState state(platform.ports());
    // Both calls force a refresh, and still neither starts: hiding the module outweighs the
    // argument.
    state.refreshAppleNoteFolders(true);
    state.refreshAppleNotes(true);
    EXPECT_FALSE(state.isLoadingAppleNotes() || state.isLoadingAppleNoteFolders());
    AsyncResult<NotesResult<std::monostate>> saved;
    state.saveAppleNote(u"Title"_qs, u"Body"_qs, saved.callback());
    // Waits for the callback of the save; the second wait() reads the result that has already
    // arrived. Saving does not depend on the module being shown, since the text would be lost
    // otherwise.
    ASSERT_TRUE(saved.wait());
    EXPECT_TRUE(saved.wait()->succeeded());
    EXPECT_EQ(platform.notesScriptRunner.recordedScripts().size(), 1); // the save, no refresh
}

// MARK: Weather and now playing

class AppStateWeatherTest : public testing::Test
{
protected:
    AppStateWeatherTest()
    {
        server.route(u"/v1/search"_qs, {200, R"({"results":[{"name":"Mecca","latitude":21,"longitude":39.8}]})"});
        server.route(u"/v1/forecast"_qs,
                     {200, R"({"current":{"time":"2026-03-02T12:00","temperature_2m":31.4,"weather_code":2}})"});
        // The ports are copied and the network replaced before the state is made, because the
        // state gets its ports in the constructor. Weather requests then go through the real HTTP
        // client to the local server, while the other ports stay fakes.
        PlatformPorts ports = platform.ports();
        ports.network = &network;
        state = std::make_unique<AppState>(ports);
    }

    // The order of these members is needed. The network access takes the server's address, the
    // client refers to the network access, and the state uses the client. Destruction runs the
    // other way, so the state goes before anything it may still be talking to.
    FakePlatform platform;
    LoopbackHttpServer server;
    OfflineNetwork networkAccess{server.baseUrl()};
    QtHttpClient network{networkAccess};
    std::unique_ptr<AppState> state;
};

TEST_F(AppStateWeatherTest, FreshWeatherIsKeptForHalfAnHour)
{
    state->refreshTodayWeather(false);
    EXPECT_EQ(state->todayWeatherStatusMessage(), u"Refreshing..."_qs);
    ASSERT_TRUE(waitFor([&] { return !state->isLoadingTodayWeather(); }));
    ASSERT_TRUE(state->todayWeather());
    EXPECT_EQ(state->todayWeatherStatusMessage(), u"Mecca"_qs);
    EXPECT_EQ(state->todayWeatherStatusTint(), StatusTint::success);

    // One second short of the 1800 s for which weather counts as fresh, so an ordinary refresh
    // does nothing. The forced one that follows loads at any age.
    platform.clock.advance(1799s);
    state->refreshTodayWeather(false);
    EXPECT_FALSE(state->isLoadingTodayWeather());
    state->refreshTodayWeather(true);
    EXPECT_TRUE(state->isLoadingTodayWeather());
    ASSERT_TRUE(waitFor([&] { return !state->isLoadingTodayWeather(); }));
    // The age is counted from the forced load just finished, not from the first one. At exactly
    // 1800 s the weather is already stale.
    platform.clock.advance(1800s);
    state->refreshTodayWeather(false);
    EXPECT_TRUE(state->isLoadingTodayWeather());
    ASSERT_TRUE(waitFor([&] { return !state->isLoadingTodayWeather(); }));
}

TEST_F(AppStateWeatherTest, AFailureKeepsTheLastWeather)
{
    state->refreshTodayWeather(true);
    ASSERT_TRUE(waitFor([&] { return !state->isLoadingTodayWeather(); }));
    const std::optional<TodayWeather> before = state->todayWeather();
    ASSERT_TRUE(before);
    // Replaces the answer of a working server with one that lists no places. The request itself
    // succeeds, so this failure comes from the content and not from the network.
    server.route(u"/v1/search"_qs, {200, R"({"results":[]})"});
    state->refreshTodayWeather(true);
    ASSERT_TRUE(waitFor([&] { return !state->isLoadingTodayWeather(); }));
    EXPECT_EQ(state->todayWeather(), before);
    EXPECT_EQ(state->todayWeatherStatusMessage(), u"Weather location not found."_qs);
    EXPECT_EQ(state->todayWeatherStatusTint(), StatusTint::failure);
}

// A player as the MPRIS listing would report it. Tests change the status or the title on a copy to
// get a paused player or a new song.
MediaPlayerState playingPlayer()
{
    MediaPlayerState player;
    player.busName = u"org.mpris.MediaPlayer2.vlc"_qs;
    player.identity = u"VLC"_qs;
    player.playbackStatus = u"Playing"_qs;
    player.metadata.insert(u"xesam:title"_qs, u"Song"_qs);
    return player;
}

TEST(AppStateNowPlayingTest, IntervalFollowsSelectionAndPlayback)
{
    FakePlatform platform;
    AppState state(platform.ports());
    EXPECT_EQ(state.nowPlayingRefreshInterval(), 60.0);
    state.setSelectedModule(RailModule::nowPlaying);
    EXPECT_EQ(state.nowPlayingRefreshInterval(), 10.0);
    // Selects another module again, so that the 10 s seen below can only come from something
    // playing. Either reason alone shortens the interval.
    state.setSelectedModule(RailModule::links);
    NowPlayingItem playing = state.nowPlaying();
    playing.isPlaying = true;
    state.setNowPlaying(playing);
    EXPECT_EQ(state.nowPlayingRefreshInterval(), 10.0);

    // An idle player, with another module shown, is read again only once
    // 60 s have passed on the clock.
    MediaPlayerState paused = playingPlayer();
    paused.playbackStatus = u"Paused"_qs;
    paused.metadata.insert(u"xesam:title"_qs, u"Quiet"_qs);
    FakePlatform idle;
    idle.mediaPlayers.running = {paused};
    AppState quiet(idle.ports());
    // Nothing has been read yet, so this first call reads at once, without waiting for the
    // interval.
    quiet.refreshNowPlayingIfNeeded();
    ASSERT_TRUE(waitFor([&] { return quiet.nowPlaying().title == u"Quiet"; }));
    ASSERT_FALSE(quiet.nowPlaying().isPlaying);
    const int listings = idle.mediaPlayers.listings;
    idle.mediaPlayers.running[0].metadata.insert(u"xesam:title"_qs, u"Still quiet"_qs);
    // After 59 s the idle interval has not run out. Pending events are handled before the check,
    // so that a read started by mistake would show in the number of listings.
    idle.clock.advance(59s);
    quiet.refreshNowPlayingIfNeeded();
    QCoreApplication::processEvents();
    EXPECT_EQ(idle.mediaPlayers.listings, listings);
    EXPECT_EQ(quiet.nowPlaying().title, u"Quiet"_qs);
    // Makes 61 s since the last read, past the 60 s interval, and the changed title is picked up.
    idle.clock.advance(2s);
    quiet.refreshNowPlayingIfNeeded();
    EXPECT_TRUE(waitFor([&] { return quiet.nowPlaying().title == u"Still quiet"; }));
    EXPECT_GT(idle.mediaPlayers.listings, listings);
}

// The minute's look at the players finds what was there: nothing on the
// rail lays itself out or paints again for it.
TEST(AppStateNowPlayingTest, ARefreshThatFindsNothingNewAnnouncesNothing)
{
    MediaPlayerState paused = playingPlayer();
    paused.playbackStatus = u"Paused"_qs;
    FakePlatform platform;
    platform.mediaPlayers.running = {paused};
    AppState state(platform.ports());
    state.refreshNowPlayingIfNeeded();
    ASSERT_TRUE(waitFor([&] { return state.nowPlaying().title == u"Song"; }));
    int changes = 0;
    // Connected only after the first song has arrived, so the counter starts from a settled state
    // and sees nothing of the first load.
    QObject::connect(&state, &AppState::changed, [&] { ++changes; });
    const int listings = platform.mediaPlayers.listings;
    platform.clock.advance(61s);
    state.refreshNowPlayingIfNeeded();
    // An answer with nothing new leaves no visible trace to wait for. The test therefore waits
    // until the players were listed again and the refresh has ended; looking earlier, the count of
    // 0 would prove nothing.
    ASSERT_TRUE(waitFor([&] {
        return platform.mediaPlayers.listings > listings && !AppStateTestAccess::isRefreshingNowPlaying(state);
    }));
    EXPECT_EQ(changes, 0);

    platform.mediaPlayers.running[0].metadata.insert(u"xesam:title"_qs, u"Other"_qs);
    platform.clock.advance(61s);
    state.refreshNowPlayingIfNeeded();
    ASSERT_TRUE(waitFor([&] { return state.nowPlaying().title == u"Other"; }));
    EXPECT_EQ(changes, 1);
}

TEST(AppStateNowPlayingTest, TheTickRefreshesOncePerIntervalAndCommandsReload)
{
    FakePlatform platform;
    platform.mediaPlayers.running = {playingPlayer()};
    AppState state(platform.ports());
    state.refreshNowPlayingIfNeeded();
    ASSERT_TRUE(waitFor([&] { return state.nowPlaying().title == u"Song"; }));
    platform.mediaPlayers.running[0].metadata.insert(u"xesam:title"_qs, u"Next song"_qs);
    platform.clock.advance(9s);
    state.refreshNowPlayingIfNeeded();
    QCoreApplication::processEvents();
    EXPECT_EQ(state.nowPlaying().title, u"Song"_qs); // playing: every 10 s
    // The clock still stands at 9 s, so the new title can only come from the reload that follows a
    // command, not from the regular tick.
    state.mediaAction(MediaAction::next);
    ASSERT_TRUE(waitFor([&] { return state.nowPlaying().title == u"Next song"; }));
    ASSERT_FALSE(platform.mediaPlayers.commands.isEmpty());
    EXPECT_EQ(platform.mediaPlayers.commands.last().second, MediaAction::next);

    state.setRailModule(RailModule::nowPlaying, false);
    // The number of commands is noted before the button is used, because the earlier ones stay in
    // the list. With the module hidden it must not grow.
    const qsizetype sent = platform.mediaPlayers.commands.size();
    state.mediaAction(MediaAction::playPause);
    QCoreApplication::processEvents();
    EXPECT_EQ(platform.mediaPlayers.commands.size(), sent);
}

TEST(AppStateNowPlayingTest, AnAnswerForTheModuleAsItWasBeforeItWasHiddenIsDropped)
{
    FakePlatform platform;
    platform.mediaPlayers.running = {playingPlayer()};
    AppState state(platform.ports());
    // Collects each title that is shown, one entry per change, including one that would be visible
    // only for a moment. Looking at the final title alone would miss a stale answer that was
    // quickly replaced.
    QStringList shown;
    QObject::connect(&state, &AppState::changed, [&] {
        if (shown.isEmpty() || shown.last() != state.nowPlaying().title)
            shown.append(state.nowPlaying().title);
    });

    state.refreshNowPlaying(); // "Song", still on its way
    // Hiding and showing the module again leaves it looking as before, so the visible flag alone
    // cannot tell that the first request is outdated. The answer has to be matched to the time
    // before the module was hidden.
    state.setRailModule(RailModule::nowPlaying, false);
    platform.mediaPlayers.running[0].metadata.insert(u"xesam:title"_qs, u"Later song"_qs);
    state.setRailModule(RailModule::nowPlaying, true);
    state.refreshNowPlaying();
    ASSERT_TRUE(waitFor([&] { return state.nowPlaying().title == u"Later song"; }));
    // Answers arrive in order: the first one came and went unseen.
    EXPECT_FALSE(shown.contains(u"Song"_qs)) << shown.join(u", ").toStdString();
}

// MARK: Wallpapers

class AppStateWallpaperTest : public testing::Test
{
protected:
    AppStateWallpaperTest()
    {
        // The five files hold a single byte each and are no real pictures. That is enough here, as
        // they are listed and chosen without being decoded.
        folder = home() + u"/Pictures/Walls"_qs;
        for (int n = 1; n <= 5; ++n)
            makeFile(folder + u"/%1.jpg"_qs.arg(n));
        platform.folderChooser.answer = folder;
        state = std::make_unique<AppState>(platform.ports());
        // Replaces the random source with a counter, so the picks are the same on each run: the
        // first draw is 0 % 5 = 0, the next with four choices 1 % 4 = 1. The bounds are recorded
        // to show how many pictures were up for choice.
        AppStateTestAccess::setWallpaperRandom(*state, [this](quint32 bound) {
            bounds.append(bound);
            return quint32(next++ % bound);
        });
    }

    void waitForLoad()
    {
        // Ends this helper only, not the test that called it; a load that hangs marks the test as
        // failed and the lines after the call still run.
        ASSERT_TRUE(waitFor([&] { return !state->isLoadingWallpaper(); }));
    }

    FakePlatform platform;
    QString folder;
    std::unique_ptr<AppState> state;
    QList<quint32> bounds;
    quint32 next = 0;
};

TEST_F(AppStateWallpaperTest, ARefreshNeverShowsTheSamePictureAgain)
{
    state->chooseWallpaperFolder();
    EXPECT_EQ(state->wallpaperLocalFolderName(), u"Walls"_qs);
    EXPECT_EQ(::plain(state->wallpaperStatusMessage()), u"Reading Walls..."_qs);
    waitForLoad();
    ASSERT_EQ(state->wallpaperItems().size(), 5);
    EXPECT_EQ(::plain(state->wallpaperStatusMessage()), u"5 local images"_qs);
    ASSERT_TRUE(state->wallpaperCandidate());
    for (int round = 0; round < 6; ++round) {
        // The id is copied before the refresh, because the candidate it belongs to is replaced by
        // it.
        const QString shown = state->wallpaperCandidate()->id;
        state->refreshWallpaper(true);
        EXPECT_EQ(::plain(state->wallpaperStatusMessage()), u"Reading Walls..."_qs);
        waitForLoad();
        EXPECT_NE(state->wallpaperCandidate()->id, shown);
    }
    // The first pick is among all 5 pictures as none was shown yet. Later ones are among 4, since
    // the shown picture is taken out before drawing. Drawing from 5 and hoping for a difference
    // would repeat a picture now and then.
    EXPECT_EQ(bounds.first(), 5u);
    EXPECT_EQ(bounds.last(), 4u);

    // Only the shown picture left: it is shown again.
    for (int n = 2; n <= 5; ++n)
        QFile::remove(folder + u"/%1.jpg"_qs.arg(n));
    state->setWallpaperCandidate(state->wallpaperItems()[0]);
    state->refreshWallpaper(false);
    waitForLoad();
    ASSERT_EQ(state->wallpaperItems().size(), 1);
    EXPECT_EQ(state->wallpaperCandidate()->id, state->wallpaperItems()[0].id);
    EXPECT_EQ(::plain(state->wallpaperStatusMessage()), u"1 local image"_qs);

    // A folder left without pictures is reported; the card keeps what it had.
    QFile::remove(folder + u"/1.jpg"_qs);
    state->refreshWallpaper(false);
    waitForLoad();
    EXPECT_TRUE(state->wallpaperCandidate());
    EXPECT_EQ(state->wallpaperStatusMessage(), u"No wallpaper images were found."_qs);
    EXPECT_EQ(state->wallpaperStatusTint(), StatusTint::failure);
}

TEST_F(AppStateWallpaperTest, SteppingWrapsAtBothEnds)
{
    state->moveWallpaperSelection(1); // empty list: a refresh instead
    EXPECT_TRUE(state->isLoadingWallpaper());
    waitForLoad();
    state->chooseWallpaperFolder();
    waitForLoad();
    const QList<WallpaperCandidate> items = state->wallpaperItems();
    // With no picture chosen, stepping counts from index 0, so one step forward lands on index 1
    // and not on the first picture.
    state->setWallpaperCandidate(std::nullopt);
    state->moveWallpaperSelection(1);
    EXPECT_EQ(state->wallpaperCandidate()->id, items[1].id);
    state->setWallpaperCandidate(items[0]);
    // One step back from index 0 lands on index 4 of the five, and the step forward after it
    // returns to 0. The index has to be wrapped for negative values too, which a bare % does not
    // do in C++.
    state->moveWallpaperSelection(-1);
    EXPECT_EQ(state->wallpaperCandidate()->id, items[4].id);
    state->moveWallpaperSelection(1);
    EXPECT_EQ(state->wallpaperCandidate()->id, items[0].id);

    // Pictures of the old source must not stay beside the name of a new one, so changing the
    // library empties the list and the candidate at once and stores the choice.
    state->setWallpaperLibrary(WallpaperLibrary::wild);
    EXPECT_TRUE(state->wallpaperItems().isEmpty());
    EXPECT_FALSE(state->wallpaperCandidate());
    EXPECT_EQ(platform.preferences.string(u"wallpaperLibrary"_qs), u"wild"_qs);
}

TEST_F(AppStateWallpaperTest, ApplyingTwiceSetsThePictureOnce)
{
    state->chooseWallpaperFolder();
    waitForLoad();
    state->applyCurrentWallpaper();
    // Comes while the first call is still at work and is dropped. The check for a single picture
    // handed to the desktop waits until applying has ended.
    state->applyCurrentWallpaper();
    ASSERT_TRUE(waitFor([&] { return !state->isApplyingWallpaper(); }));
    ASSERT_EQ(platform.desktopPicture.set.size(), 1);
    EXPECT_EQ(state->wallpaperStatusMessage(), u"Wallpaper set."_qs);
    ASSERT_TRUE(state->wallpaperCandidate()->localFileURL);
    EXPECT_EQ(state->wallpaperCandidate()->localFileURL->toLocalFile(), platform.desktopPicture.set[0].second);

    // A folder that cannot be listed is reported, and what was shown stays.
    // A file where the folder was: no one, root included, lists that.
    const WallpaperCandidate shown = *state->wallpaperCandidate();
    // Moves the folder aside and puts a plain file under its name. The path still exists, which
    // makes this a failed listing and not the case of a missing folder.
    ASSERT_TRUE(QDir().rename(folder, folder + u".moved"_qs));
    makeFile(folder);
    state->refreshWallpaper(false);
    waitForLoad();
    EXPECT_EQ(state->wallpaperStatusTint(), StatusTint::failure);
    EXPECT_EQ(state->wallpaperCandidate(), shown);

    state->clearWallpaperFolder();
    // Clearing removes the setting altogether, so there is no value to read, not even an empty
    // one.
    EXPECT_FALSE(platform.preferences.string(u"wallpaperLocalFolderPath"_qs));
    EXPECT_EQ(state->wallpaperLocalFolderName(), QString());
}

// With the chosen folder gone the pictures come from the web library, and
// the status says so, as the card's label does.
TEST_F(AppStateWallpaperTest, TheStatusNamesTheSourceActuallyRead)
{
    for (int n = 1; n <= 3; ++n)
        makeFile(storeFolder() + u"/Wallpapers/DropboxLibrary/web-%1.jpg"_qs.arg(n));
    state->chooseWallpaperFolder();
    waitForLoad();
    EXPECT_EQ(plain(state->wallpaperStatusMessage()), u"5 local images"_qs);

    // Whether the folder is still there is found out off the main thread;
    // from then on the status names the web library.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QStringList shown{plain(state->wallpaperStatusMessage())};
    // The connection is kept so that it can be cut after the load. The state belongs to the
    // fixture and outlives this test body, while the lambda refers to the local list; a later
    // signal would reach a list that is gone.
    const QMetaObject::Connection watching = QObject::connect(state.get(), &AppState::changed, [&] {
        if (shown.isEmpty() || shown.last() != plain(state->wallpaperStatusMessage()))
            shown.append(plain(state->wallpaperStatusMessage()));
    });
    state->refreshWallpaper(false);
    waitForLoad();
    QObject::disconnect(watching);
    // An ASSERT because the next line counts back two entries from the end, which makes sense only
    // if there are two.
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown.mid(shown.size() - 2), QStringList({u"Loading web library..."_qs, u"3 web wallpapers"_qs}));
    // Entry 0 is the status from before the refresh and rightly names local images, so it is left
    // out. From then on no message may mention them, not even for a moment.
    EXPECT_FALSE(shown.mid(1).join(u'|').contains(u"local images"_qs)) << shown.join(u'|').toStdString();
    ASSERT_TRUE(state->wallpaperCandidate());
    EXPECT_NE(state->wallpaperCandidate()->source, WallpaperSource::localFolder);
}

// MARK: Access and the manual refresh

TEST(AppStateAccessTest, AccessFollowsTheFoldersAndOpensTheCalendarsFolder)
{
    FakePlatform platform;
    AppState state(platform.ports());
    platform.eventStore.access = false;
    state.requestCalendarPermission();
    EXPECT_EQ(state.systemAccessStatusMessage(), u"Requesting Calendar access..."_qs);
    // The request answers later, and until then the tint is secondary. Any other tint means the
    // outcome is in, be it success or failure, so the wait does not depend on the expected result.
    ASSERT_TRUE(waitFor([&] { return state.systemAccessStatusTint() != StatusTint::secondary; }));
    EXPECT_EQ(state.systemAccessStatusTint(), StatusTint::failure);
    EXPECT_EQ(state.systemAccessStatusMessage(), u"Calendar access needs a readable calendars folder."_qs);
    platform.eventStore.access = true;
    state.requestCalendarPermission();
    ASSERT_TRUE(waitFor([&] { return state.systemAccessStatusTint() != StatusTint::secondary; }));
    EXPECT_EQ(state.systemAccessStatusMessage(), u"Calendar access is ready."_qs);
    EXPECT_EQ(state.systemAccessStatusTint(), StatusTint::success);

    // The Desktop check answers within the call, so no wait is needed. It begins with no such
    // folder in the test's home; once the folder is made, the same call succeeds.
    state.requestDesktopPermission();
    EXPECT_EQ(state.systemAccessStatusMessage(), u"Desktop folder was not found."_qs);
    QDir().mkpath(home() + u"/Desktop"_qs);
    state.requestDesktopPermission();
    EXPECT_EQ(state.systemAccessStatusMessage(), u"Desktop access is ready."_qs);

    state.requestNotesPermission();
    EXPECT_EQ(state.systemAccessStatusMessage(), u"Requesting Notes automation..."_qs);
    ASSERT_TRUE(waitFor([&] { return state.systemAccessStatusTint() != StatusTint::secondary; }));
    EXPECT_EQ(state.systemAccessStatusMessage(), u"Notes automation is ready."_qs);

    // The calendar store's folder is also the one behind the reminders button. What opens is the
    // folder one level above it, so the calendars folder itself can be seen there.
    platform.eventStore.folder = home() + u"/.local/share/calendars"_qs;
    state.openRemindersAccessSettings();
    ASSERT_EQ(platform.urlOpener.opened.size(), 1);
    EXPECT_EQ(platform.urlOpener.opened[0], QUrl::fromLocalFile(home() + u"/.local/share"_qs));
}

// MARK: Clipboard history

TEST(AppStateClipboardTest, TheLimitFollowsItsFourChoicesAndTrims)
{
    // 25 is not one of the offered limits, so 40 is used in its place, already before start().
    FakePlatform platform(QJsonObject{{u"clipboardHistoryLimit"_qs, 25}});
    AppState state(platform.ports());
    EXPECT_EQ(state.clipboardHistoryLimit(), 40);
    state.start();
    QList<ClipboardItem> items;
    const QDateTime now = platform.clock.now();
    // Even numbers are pictures with a real file in the clipboard folder, odd ones are texts. That
    // gives 15 files whose fate can be followed when the list is cut.
    for (int n = 0; n < 30; ++n)
        items.append(n % 2 ? textItem(QString::number(n), now)
                           : imageItem(makeFile(clipboardFolder() + u"/%1.png"_qs.arg(n)), now));
    state.setClipboardItems(items);

    // None of these values is an offered choice. Each leads to 40, both in use and in the
    // settings, so a list of 30 entries loses nothing. In particular 0 does not mean an empty
    // history.
    for (int limit : {15, -1, 0, 1000}) {
        state.setClipboardHistoryLimit(limit);
        EXPECT_EQ(state.clipboardHistoryLimit(), 40) << limit;
        EXPECT_EQ(platform.preferences.number(u"clipboardHistoryLimit"_qs), 40.0);
        EXPECT_EQ(state.clipboardItems().size(), 30);
    }
    state.setClipboardHistoryLimit(10);
    AppStateTestAccess::settle(state);
    EXPECT_EQ(platform.preferences.number(u"clipboardHistoryLimit"_qs), 10.0);
    ASSERT_EQ(state.clipboardItems().size(), 10);
    EXPECT_EQ(state.clipboardItems(), items.first(10));
    // Cutting to 10 keeps entries 0 to 9, so the files 0, 2, 4, 6 and 8 stay and 10 to 28 go. The
    // files are removed only after the shorter record is written, hence the settle above.
    for (int n = 0; n < 30; n += 2)
        EXPECT_EQ(QFile::exists(clipboardFolder() + u"/%1.png"_qs.arg(n)), n < 10) << n;
    EXPECT_EQ(readList(u"clipboardItems"_qs).size(), 10);
}

TEST(AppStateClipboardTest, OnlyFilesInsideTheClipboardFolderAreEverDeleted)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    QDir().mkpath(clipboardFolder());
    const QString holiday = makeFile(home() + u"/Pictures/holiday.png"_qs);
    const QString viaDots = makeFile(home() + u"/Pictures/beach.png"_qs);
    const QString linked = makeFile(home() + u"/Pictures/linked/sea.png"_qs);
    // Makes a folder inside the clipboard folder that really leads to Pictures. The text of a path
    // through it begins with the clipboard folder, so comparing the beginnings of paths would not
    // show that its files lie elsewhere.
    ASSERT_TRUE(QFile::link(home() + u"/Pictures/linked"_qs, clipboardFolder() + u"/sub"_qs));
    const QString target = makeFile(home() + u"/Pictures/target.png"_qs);
    ASSERT_TRUE(QFile::link(target, clipboardFolder() + u"/link.png"_qs));
    const QString own = makeFile(clipboardFolder() + u"/own.png"_qs);

    const QDateTime old = platform.clock.now().addDays(-3);
    // Four ways out of the folder and one entry that belongs in it: a plain outside path, one that
    // climbs out with "..", one through a linked folder and one that is itself a link. The own
    // file shows that deleting does work, or a state that never deletes would pass too.
    const QList<ClipboardItem> outside{
        imageItem(holiday, old),
        imageItem(clipboardFolder() + u"/../../../../Pictures/beach.png"_qs, old),
        imageItem(clipboardFolder() + u"/sub/sea.png"_qs, old),
        imageItem(clipboardFolder() + u"/link.png"_qs, old),
        imageItem(own, old),
    };
    // Through deleting, clearing and trimming alike.
    state.deleteClipboardItem(outside[0]);
    // The single deletion above it was for an item not in the list. Now all five are listed and
    // cleared in one go, and the files are checked after the writer is done.
    state.setClipboardItems(outside);
    state.clearClipboardHistory();
    AppStateTestAccess::settle(state);
    EXPECT_TRUE(QFile::exists(holiday));
    EXPECT_TRUE(QFile::exists(viaDots));
    EXPECT_TRUE(QFile::exists(linked));
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_FALSE(QFileInfo(clipboardFolder() + u"/link.png"_qs).isSymLink()); // the link itself goes
    EXPECT_FALSE(QFile::exists(own));
}

TEST(AppStateClipboardTest, AnOutsideRecordSurvivesTheStartUpCleanUp)
{
    const QString holiday = makeFile(home() + u"/Pictures/holiday.png"_qs);
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-10);
    // Twelve entries against a limit of 10 make the start cut the last two, numbers 10 and 11. The
    // outside picture is number 11, so it is the entry that is dropped while its file must stay.
    // None of the other files is ever created.
    QJsonArray stored;
    for (int n = 0; n < 12; ++n)
        stored.append(imageItem(n == 11 ? holiday : clipboardFolder() + u"/%1.png"_qs.arg(n), old).toJson());
    writeList(u"clipboardItems"_qs, stored);
    FakePlatform platform(QJsonObject{{u"clipboardHistoryLimit"_qs, 10}});
    AppState state(platform.ports());
    state.start();
    AppStateTestAccess::settle(state);
    EXPECT_EQ(state.clipboardItems().size(), 10);
    EXPECT_TRUE(QFile::exists(holiday));
}

// An image leaves the disk only after the history without it has: while
// that record cannot be written (a folder took its path, which stops root
// too), the file on disk still names the picture, so the picture stays.
// Once the record lands (here: the quit's save), it goes; a picture a kept
// entry still names never does.
TEST(AppStateClipboardTest, AnImageStaysUntilTheHistoryWithoutItIsWritten)
{
    struct Way
    {
        const char *name;
        std::function<void(AppState &, const QList<ClipboardItem> &)> act;
        // How many of the 12 entries are left after the action, which is also the count later
        // expected in the written record.
        qsizetype kept;
    };
    const QList<Way> ways{
        {"delete", [](AppState &state, const QList<ClipboardItem> &items) { state.deleteClipboardItem(items[11]); }, 11},
        {"clear", [](AppState &state, const QList<ClipboardItem> &) { state.clearClipboardHistory(); }, 0},
        {"limit", [](AppState &state, const QList<ClipboardItem> &) { state.setClipboardHistoryLimit(10); }, 10},
    };
    for (const Way &way : ways) {
        QDir(storeFolder()).removeRecursively();
        FakePlatform platform;
        AppState state(platform.ports());
        state.start();
        QList<ClipboardItem> items;
        for (int n = 0; n < 12; ++n)
            items.append(imageItem(makeFile(clipboardFolder() + u"/%1.png"_qs.arg(n)), platform.clock.now()));
        // The last entry's picture is also named by the first.
        items[11].value = items[11].filePath.emplace(items[0].value);
        state.setClipboardItems(items);
        // Gets a complete record of 12 entries onto the disk first. The test is about this older
        // record still naming the pictures while the newer one cannot be written.
        state.persist();
        AppStateTestAccess::settle(state);
        const QString path = storeFolder() + u"/clipboardItems.json";
        ASSERT_EQ(readList(u"clipboardItems"_qs).size(), 12) << way.name;
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QDir().mkpath(path));

        way.act(state, items);
        AppStateTestAccess::settle(state);
        EXPECT_EQ(state.clipboardItems().size(), way.kept) << way.name;
        EXPECT_TRUE(state.unsavedRecords().contains(LocalStore::Key::clipboardItems)) << way.name;
        // Goes up to 10.png only. The file 11.png is named by no entry, as the last entry was
        // pointed at the first one's picture, so its fate is not part of this test.
        for (int n = 0; n < 11; ++n)
            EXPECT_TRUE(QFile::exists(clipboardFolder() + u"/%1.png"_qs.arg(n))) << way.name << n;

        ASSERT_TRUE(QDir(path).removeRecursively());
        EXPECT_TRUE(state.persistBeforeQuit()) << way.name;
        AppStateTestAccess::settle(state);
        EXPECT_EQ(readList(u"clipboardItems"_qs).size(), way.kept) << way.name;
        // With 11 kept all of 0 to 10 stay, even though the deleted entry named picture 0, because
        // the first entry still does. With 10 kept only 10.png goes, and after clearing all of
        // them go.
        for (int n = 0; n < 11; ++n)
            EXPECT_EQ(QFile::exists(clipboardFolder() + u"/%1.png"_qs.arg(n)), n < way.kept || (n == 0 && way.kept > 0))
                << way.name << n;
    }
}

// A picture copied while its file cannot be written (here the picture
// folder's name is taken by a file) is listed all the same and said as not
// saved yet, as a text is; the retries write it once they can. A picture
// deleted before then is never written.
TEST(AppStateClipboardTest, APictureThatCouldNotBeWrittenIsListedAndWrittenLater)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    // The first tick only takes note of what the clipboard holds. Pictures set after it count as
    // new.
    state.tick();
    AppStateTestAccess::settle(state);
    ASSERT_TRUE(QDir(clipboardFolder()).removeRecursively());
    makeFile(clipboardFolder());

    platform.clipboard.setImage(pngBytes(QSize(6, 4)));
    state.tick();
    AppStateTestAccess::settle(state);
    // Sets the two copies apart in time. It also lets the retry for the first picture come due,
    // which is refused because the folder's name is still taken.
    platform.clock.advance(1s);
    platform.clipboard.setImage(pngBytes(QSize(3, 9)));
    state.tick();
    AppStateTestAccess::settle(state);
    ASSERT_EQ(state.clipboardItems().size(), 2);
    // Newest first, so index 1 is the 6 by 4 picture and index 0 the 3 by 9 one, which is deleted
    // below. The path already lies in the clipboard folder although no file is there yet: the
    // entry keeps the place where the retry will write.
    const ClipboardItem kept = state.clipboardItems()[1];
    EXPECT_EQ(kept.kind, ClipboardItemKind::image);
    EXPECT_TRUE(kept.value.startsWith(clipboardFolder() + u'/')) << kept.value.toStdString();
    EXPECT_EQ(state.unsavedRecordMessage(RailModule::fileTray),
              u"Not saved yet: the data folder cannot be written. Amvo will try again."_qs);
    for (const RailModule other : {RailModule::links, RailModule::focus, RailModule::prayers})
        EXPECT_TRUE(state.unsavedRecordMessage(other).isEmpty());
    state.deleteClipboardItem(state.clipboardItems()[0]);
    AppStateTestAccess::settle(state);
    // Deleting one unwritten picture does not clear the notice, as the other one is still waiting
    // for its file.
    EXPECT_FALSE(state.unsavedRecordMessage(RailModule::fileTray).isEmpty());

    ASSERT_TRUE(QFile::remove(clipboardFolder()));
    // The waits between retries have grown by now, so the loop gives it up to 4 s in steps of one
    // and ends as soon as a file appears. A folder that does not exist yet counts as empty too.
    for (int second = 0; second < 4 && QDir(clipboardFolder()).isEmpty(); ++second) {
        platform.clock.advance(1s);
        AppStateTestAccess::settle(state);
    }
    // The size identifies the picture: 6 by 4 is the one that was kept. The next line shows that
    // it is the only file, so the deleted one was not written along with it.
    EXPECT_EQ(QImage(kept.value).size(), QSize(6, 4));
    EXPECT_EQ(QDir(clipboardFolder()).entryList(QDir::Files), QStringList{QFileInfo(kept.value).fileName()});
    EXPECT_TRUE(state.unsavedRecordMessage(RailModule::fileTray).isEmpty());
    EXPECT_EQ(readList(u"clipboardItems"_qs).size(), 1);
}

TEST(AppStateClipboardTest, CapturesPulseAndCopiesBackAreNotCapturedAgain)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    const auto tick = [&] {
        state.tick();
        AppStateTestAccess::settle(state);
    };
    tick(); // what was there before is not captured
    platform.clipboard.setText(u"hello"_qs);
    tick();
    ASSERT_EQ(state.clipboardItems().size(), 1);
    EXPECT_EQ(state.clipboardPulse(), 1);
    EXPECT_TRUE(state.clipboardPulseActive());
    EXPECT_EQ(readList(u"clipboardItems"_qs).size(), 1); // written by the store's own thread
    platform.clock.advance(1s);
    platform.clipboard.setText(u"world"_qs);
    tick();
    EXPECT_EQ(state.clipboardPulse(), 2);
    // The pulse is counted from the second capture. It is still on after 1300 ms and off after
    // 1500 ms, so its length lies between the two.
    platform.clock.advance(1300ms);
    EXPECT_TRUE(state.clipboardPulseActive());
    platform.clock.advance(200ms);
    EXPECT_FALSE(state.clipboardPulseActive());

    const QString png = makeFile(home() + u"/shot.png"_qs, pngBytes(QSize(8, 6)));
    state.copyClipboardItem(imageItem(png, platform.clock.now()));
    AppStateTestAccess::settle(state);
    // The file's own bytes are offered first, unchanged, with the decoded pixels beside them.
    // Programs that take PNG data get exactly what was stored.
    EXPECT_EQ(platform.clipboard.typeList.first(), u"image/png"_qs);
    EXPECT_EQ(platform.clipboard.dataByType.value(u"image/png"_qs), pngBytes(QSize(8, 6)));
    EXPECT_EQ(platform.clipboard.pixels.size(), QSize(8, 6));
    // The clipboard did change, but through the state itself. Capturing it would list a second
    // entry for each copy back, so the count stays at 2.
    tick();
    EXPECT_EQ(state.clipboardItems().size(), 2);

    state.setClipboardAnimationEnabled(false);
    platform.clipboard.setText(u"quiet"_qs);
    tick();
    EXPECT_EQ(state.clipboardItems().size(), 3);
    // Switching the animation off stops the pulse only: the text was captured as the third entry
    // while the counter stays at 2.
    EXPECT_EQ(state.clipboardPulse(), 2);
}

// Copying an image back reads and decodes it on Amvo's workers, within the
// rows' own 20 MiB and Qt's decoding cap; what fails says so, and nothing
// else (the path as text) is copied in its place.
TEST(AppStateClipboardTest, ImagesCopiedBackAreCappedAndFailuresSaySo)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    const QString large = makeFile(home() + u"/large.png"_qs, pngBytes(QSize(4, 4)));
    // Stretches a valid PNG to one byte over the limit. The picture at its start is intact, so the
    // file's size has to be what refuses it.
    QFile::resize(large, qint64(ClipboardItem::largeImageBytes) + 1);
    // Each file stops at another point: by its size, by its content, by the memory its pixels
    // would take, and by not being there. At 12000 by 12000 and four bytes a pixel that memory is
    // about 549 MiB, though the file itself is tiny.
    const struct
    {
        const char *name;
        QString path;
    } failures[] = {
        {"over the rows' limit", large},
        {"no picture", makeFile(home() + u"/notes.png"_qs, "no picture")},
        {"past Qt's decoding cap", makeFile(home() + u"/huge.png"_qs, pngHeaderOnly(12000, 12000))},
        {"gone", home() + u"/gone.png"_qs},
    };
    for (const auto &failure : failures) {
        // Puts a known text on the clipboard and clears the status in each round. Otherwise the
        // message of the round before could pass for this one's, and an overwritten clipboard
        // would go unseen.
        platform.clipboard.setText(u"before"_qs);
        state.setFileTrayAirDropStatusMessage({});
        state.copyClipboardItem(imageItem(failure.path, platform.clock.now()));
        AppStateTestAccess::settle(state);
        EXPECT_EQ(platform.clipboard.plainText, u"before"_qs) << failure.name;
        EXPECT_TRUE(platform.clipboard.pixels.isNull()) << failure.name;
        EXPECT_EQ(state.fileTrayAirDropStatusMessage(), u"This image could not be copied."_qs) << failure.name;
        EXPECT_EQ(state.fileTrayAirDropStatusTint(), StatusTint::failure) << failure.name;
    }
}

// A decode that ends after something newer was copied (another entry, or a
// copy in another application) delivers nothing.
TEST(AppStateClipboardTest, ALateDecodeNeverReplacesANewerCopy)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    const QString png = makeFile(home() + u"/late.png"_qs, pngBytes(QSize(5, 5)));

    state.copyClipboardItem(imageItem(png, platform.clock.now()));
    // Follows at once, before the picture's decode has been delivered. The later request wins
    // whichever finishes first.
    state.copyClipboardItem(textItem(u"newer entry"_qs, platform.clock.now()));
    AppStateTestAccess::settle(state);
    EXPECT_EQ(platform.clipboard.plainText, u"newer entry"_qs);
    EXPECT_TRUE(platform.clipboard.pixels.isNull());

    state.copyClipboardItem(imageItem(png, platform.clock.now()));
    // Stands for another application taking the clipboard: no call reaches the state, so the
    // pending decode has to notice the change on the clipboard itself before it delivers.
    platform.clipboard.setText(u"copied elsewhere"_qs);
    AppStateTestAccess::settle(state);
    EXPECT_EQ(platform.clipboard.plainText, u"copied elsewhere"_qs);
    EXPECT_TRUE(platform.clipboard.pixels.isNull());
    // Being overtaken is not a failure. An error here would trouble a user whose newer copy worked
    // as it should.
    EXPECT_TRUE(state.fileTrayAirDropStatusMessage().isEmpty());
}

// An 8 MB copied text is read no further than the cap, never kept, never
// written to the record, and the card's status line says why.
TEST(AppStateClipboardTest, AHugeCopiedTextIsRefusedWithAStatus)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    state.tick();
    platform.clipboard.setText(QString(8 * 1024 * 1024, u'x'));
    state.tick();
    AppStateTestAccess::settle(state);
    EXPECT_TRUE(state.clipboardItems().isEmpty());
    EXPECT_EQ(::plain(state.fileTrayAirDropStatusMessage()), u"Copied text over 64 KB is not kept."_qs);
    EXPECT_EQ(state.fileTrayAirDropStatusTint(), StatusTint::failure);
    // A missing record has size 0 and passes as well; what counts is that the eight million
    // characters did not reach the disk.
    EXPECT_LT(QFileInfo(storeFolder() + u"/clipboardItems.json"_qs).size(), 4096);
}

// A copy offered in more formats than are looked at, with nothing among
// those looked at, is said not to be kept.
TEST(AppStateClipboardTest, ACopyBeyondTheFormatsLookedAtIsSaid)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.start();
    state.tick();
    // Holds reads back until the test answers them, so that the answer below can be made up and
    // need not match the text set here.
    platform.clipboard.holdReads = true;
    platform.clipboard.setText(u"hidden far down"_qs);
    state.tick();
    ASSERT_EQ(platform.clipboard.heldReads.size(), 1);
    ClipboardContent offered;
    offered.types = {u"application/x-format-1"_qs, u"application/x-format-2"_qs};
    // Says that the source offered more formats than the two listed. With this flag the absence of
    // a usable format is no proof that there was none, so the user is told instead of the copy
    // being passed over in silence.
    offered.formatsCut = true;
    platform.clipboard.answerHeldRead(offered);
    AppStateTestAccess::settle(state);
    EXPECT_TRUE(state.clipboardItems().isEmpty());
    EXPECT_EQ(::plain(state.fileTrayAirDropStatusMessage()), u"A copy offered in too many formats was not kept."_qs);
    EXPECT_EQ(state.fileTrayAirDropStatusTint(), StatusTint::failure);
}

// MARK: File Tray

TEST(AppStateFileTrayTest, FilesGoFirstOncePerPathAndTwentyFourAtMost)
{
    FakePlatform platform;
    AppState state(platform.ports());
    const QString folder = home() + u"/drop"_qs;
    const auto url = [&](const QString &name) { return QUrl::fromLocalFile(makeFile(folder + u'/' + name)); };
    const QUrl a = url(u"a"_qs), b = url(u"b"_qs), c = url(u"c"_qs);
    const QUrl gone = QUrl::fromLocalFile(folder + u"/gone"_qs);

    EXPECT_FALSE(state.receiveFileTrayDrop({QUrl(u"https://example.org/x"_qs)}));
    EXPECT_FALSE(state.isExpanded());
    // True means that the drop was taken, not that each file was found: "gone" was never created
    // and is sorted out later. A drop without any local file is turned down at once and does not
    // open the panel.
    EXPECT_TRUE(state.receiveFileTrayDrop({a, b, gone, c}));
    EXPECT_EQ(state.selectedModule(), RailModule::fileTray);
    EXPECT_TRUE(state.fileTrayItems().isEmpty()); // the files are looked at elsewhere
    AppStateTestAccess::settle(state);
    ASSERT_EQ(state.fileTrayItems().size(), 3);
    // The last dropped file comes first, so a, b, c are shown as c, b, a, with the missing file
    // leaving no gap.
    EXPECT_EQ(state.fileTrayItems()[0].url, c);
    EXPECT_EQ(state.fileTrayItems()[2].url, a);

    const FileTrayItem oldA = state.fileTrayItems()[2];
    state.toggleFileTraySelection(oldA);
    state.toggleFileTraySelection(state.fileTrayItems()[0]);
    // The path is cleaned up before it is compared, so "x/../a" is recognised as a. The old entry
    // is replaced by a new one at the top with another id, and the order becomes a, c, b.
    state.addFileTrayURLs({QUrl::fromLocalFile(folder + u"/x/../a"_qs)});
    ASSERT_EQ(state.fileTrayItems().size(), 3);
    EXPECT_EQ(state.fileTrayItems()[0].url, a);
    EXPECT_NE(state.fileTrayItems()[0].id, oldA.id);
    // The selection is held by id. The entry for c kept its id and stays selected, while the one
    // for a got a new id and does not inherit the selection.
    EXPECT_EQ(state.selectedFileTrayIDs(), QSet<QUuid>{state.fileTrayItems()[1].id}); // c kept, a lost

    QList<QUrl> many;
    for (int n = 0; n < 30; ++n)
        many.append(url(u"many-%1"_qs.arg(n)));
    state.addFileTrayURLs(many);
    // Of 30 files the last 24 stay, newest first: many[29] at index 0 and, with 29 - 23 = 6,
    // many[6] at index 23. The selected c was pushed out, and its id has to leave the selection
    // too.
    ASSERT_EQ(state.fileTrayItems().size(), 24);
    EXPECT_EQ(state.fileTrayItems()[0].url, many.last());
    EXPECT_EQ(state.fileTrayItems()[23].url, many[6]);
    EXPECT_TRUE(state.selectedFileTrayIDs().isEmpty());
}

// A drop of 10,000 files is looked at from its end, no further than the
// cap, off the main thread, and lands as one change of the tray; pipes,
// sockets and devices are never held, and files that vanish leave.
TEST(AppStateFileTrayTest, HugeDropsAndWhatIsNoFile)
{
    FakePlatform platform;
    AppState state(platform.ports());
    const QString folder = home() + u"/many"_qs;
    QDir().mkpath(folder);
    QList<QUrl> dropped;
    for (int n = 0; n < 10'000; ++n)
        dropped.append(QUrl::fromLocalFile(folder + u"/file-%1"_qs.arg(n)));
    // Only the last few hundred exist: had the drop looked further, it
    // would have found the first ones.
    for (int n = 0; n < 10'000; ++n) {
        if (n < 24 || n >= 10'000 - 30)
            makeFile(folder + u"/file-%1"_qs.arg(n));
    }
    const QString fifo = folder + u"/pipe"_qs;
    // A named pipe exists on disk like a file, but opening it for reading would block until
    // someone writes. It has to be recognised by its type, without being opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    dropped.append(QUrl::fromLocalFile(fifo));
    dropped.append(QUrl::fromLocalFile(u"/dev/null"_qs));
    dropped.append(QUrl::fromLocalFile(folder)); // a folder is held

    EXPECT_TRUE(state.receiveFileTrayDrop(dropped));
    // Counts the signals that came with a different list than the one before. Connected after the
    // drop but before settling, it sees the tray fill, while signals for other reasons are not
    // counted.
    int changes = 0;
    QList<FileTrayItem> shown;
    QObject::connect(&state, &AppState::changed, [&] {
        changes += state.fileTrayItems() != shown;
        shown = state.fileTrayItems();
    });
    AppStateTestAccess::settle(state);
    ASSERT_EQ(state.fileTrayItems().size(), 24);
    // The folder was dropped last and so comes first. The pipe and the device before it are
    // skipped without taking a place, which leaves 23 files, 9999 down to 9977.
    EXPECT_EQ(state.fileTrayItems()[0].url, QUrl::fromLocalFile(folder));
    EXPECT_EQ(state.fileTrayItems()[1].url, dropped[9'999]);
    EXPECT_EQ(state.fileTrayItems()[23].url, dropped[9'999 - 22]);
    // One new list of rows, not one per file (the selection, still empty,
    // is no change).
    EXPECT_EQ(changes, 1);

    // A held file that vanishes, or becomes a pipe, leaves the tray when
    // the tray is looked at again.
    const QString gone = state.fileTrayItems()[1].url.toLocalFile();
    const QString piped = state.fileTrayItems()[2].url.toLocalFile();
    QFile::remove(gone);
    QFile::remove(piped);
    ASSERT_EQ(::mkfifo(QFile::encodeName(piped).constData(), 0600), 0);
    // Selects the entry whose file has just been removed, so that the check at the end shows its
    // id leaving the selection together with the entry.
    state.toggleFileTraySelection(state.fileTrayItems()[1]);
    state.dropVanishedFileTrayFiles();
    // Looking at the disk happens off the main thread, so right after the call the tray is
    // unchanged. Once that is done the removed file and the one that became a pipe are gone, which
    // leaves 22.
    EXPECT_EQ(state.fileTrayItems().size(), 24);
    AppStateTestAccess::settle(state);
    EXPECT_EQ(state.fileTrayItems().size(), 22);
    EXPECT_TRUE(state.selectedFileTrayIDs().isEmpty());
}

// Only stored files and folders are held, whatever their names, and the
// tray says which dropped items it left out and why, in the interface's
// language.
TEST(AppStateFileTrayTest, WhatIsNotHeldIsSaid)
{
    FakePlatform platform;
    AppState state(platform.ports());
    const QString folder = home() + u"/odd"_qs;
    const QUrl plainFile = QUrl::fromLocalFile(makeFile(folder + u"/a.txt"_qs));
    const QUrl lineBreak = QUrl::fromLocalFile(makeFile(folder + u"/two\nlines.txt"_qs));
    // Not UTF-8: a file manager sends its bytes percent-encoded.
    const QByteArray latin1 = QFile::encodeName(folder) + "/caf\xe9.txt";
    // Made with the system call because the name contains the single byte E9, which is not valid
    // UTF-8 and would not come through a QString as it is.
    const int fd = ::open(latin1.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Keeps the byte as %E9 in the address. Only the folder part is encoded by the call, with the
    // slashes left as they are, since they separate the path's parts.
    const QUrl notUtf8 = QUrl::fromEncoded("file://" + QFile::encodeName(folder).toPercentEncoding("/") + "/caf%E9.txt");
    const QString pipe = folder + u"/pipe"_qs;
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The order matters for both checks below: held items are compared in drop order, and the
    // message names the others in drop order too.
    const QList<QUrl> dropped{plainFile,
                              lineBreak,
                              notUtf8,
                              QUrl::fromLocalFile(pipe),
                              QUrl::fromLocalFile(folder + u"/gone.txt"_qs),
                              QUrl::fromLocalFile(u"/dev/zero"_qs),
                              QUrl::fromLocalFile(u"/proc/self/environ"_qs),
                              QUrl::fromLocalFile(folder + u"/sub"_qs)};
    QDir().mkpath(folder + u"/sub"_qs);

    EXPECT_TRUE(state.receiveFileTrayDrop(dropped));
    AppStateTestAccess::settle(state);
    QList<QUrl> held;
    // The tray shows the newest first, so putting each item in front restores the order of the
    // drop.
    for (const FileTrayItem &item : state.fileTrayItems())
        held.prepend(item.url);
    EXPECT_EQ(held, (QList<QUrl>{plainFile, lineBreak, notUtf8, QUrl::fromLocalFile(folder + u"/sub"_qs)}));
    EXPECT_EQ(::plain(state.fileTrayAirDropStatusMessage()),
              u"Not held: pipe is not a file or a folder; gone.txt no longer exists; zero is not a file or a folder; "
              u"environ is a system file, not a stored one."_qs);
    EXPECT_EQ(state.fileTrayAirDropStatusTint(), StatusTint::failure);

    // Dragged out, each held name leads back to its own file.
    for (const FileTrayItem &item : state.fileTrayItems()) {
        QMimeData carried;
        carried.setUrls(state.fileTrayDragURLs(item));
        QMimeData received;
        // Passes on only the raw bytes of the list, as another application would get them. Reading
        // the URLs back from the first object would skip the encoding this is meant to test.
        received.setData(u"text/uri-list"_qs, carried.data(u"text/uri-list"_qs));
        ASSERT_EQ(received.urls().size(), 1);
        // Takes the path while it is still encoded and decodes it to bytes, not to text. That
        // keeps the E9 byte, which a way through QString could replace, and stat() would then look
        // for another name.
        const QByteArray path = QByteArray::fromPercentEncoding(received.urls()[0].path(QUrl::FullyEncoded).toLatin1());
        struct stat there;
        EXPECT_EQ(::stat(path.constData(), &there), 0) << path.toHex().constData();
    }
    // A held name that is no UTF-8 is no vanished file.
    state.dropVanishedFileTrayFiles();
    AppStateTestAccess::settle(state);
    EXPECT_EQ(state.fileTrayItems().size(), 4);

    // A drop that holds everything clears the line; in Arabic it says so in
    // Arabic, and counts what it does not name.
    state.addFileTrayURLs({plainFile});
    EXPECT_TRUE(state.fileTrayAirDropStatusMessage().isEmpty());
    // Changed while the state is running: the next message is already in the new language, so the
    // setting is read when the message is made.
    platform.preferences.setValue(u"appLanguage"_qs, u"arabic"_qs);
    QList<QUrl> missing;
    for (int n = 0; n < 7; ++n)
        missing.append(QUrl::fromLocalFile(folder + u"/gone-%1"_qs.arg(n)));
    // Seven files are missing; the message names the first four and counts the other 3, so that a
    // large drop cannot make the line endless.
    state.addFileTrayURLs(missing);
    EXPECT_EQ(::plain(state.fileTrayAirDropStatusMessage()),
              u"لم يُحتفظ بما يلي: gone-0 لم يعد موجودًا؛ gone-1 لم يعد موجودًا؛ gone-2 لم يعد موجودًا؛ "
              u"gone-3 لم يعد موجودًا؛ و3 عناصر أخرى."_qs);
}

TEST(AppStateFileTrayTest, DragsAndSharingTakeTheSelectionInTrayOrder)
{
    FakePlatform platform;
    AppState state(platform.ports());
    QList<QUrl> urls;
    for (const char *name : {"one", "two", "three", "four"})
        urls.append(QUrl::fromLocalFile(makeFile(home() + u"/tray/"_qs + QString::fromLatin1(name))));
    state.addFileTrayURLs(urls); // four, three, two, one
    const QList<FileTrayItem> items = state.fileTrayItems();
    state.toggleFileTraySelection(items[3]);
    state.toggleFileTraySelection(items[1]);
    state.toggleFileTraySelection(items[0]);
    // Dragging a selected item takes the whole selection, here four, three and one, in the order
    // of the tray and not in the order in which they were selected. An item outside the selection
    // is dragged alone.
    EXPECT_EQ(state.fileTrayDragURLs(items[1]), (QList<QUrl>{items[0].url, items[1].url, items[3].url}));
    EXPECT_EQ(state.fileTrayDragURLs(items[2]), QList<QUrl>{items[2].url});

    state.airDropFileTrayItems();
    EXPECT_EQ(state.fileTrayAirDropStatusMessage(), u"KDE Connect is not available"_qs);
    EXPECT_EQ(state.fileTrayAirDropStatusTint(), StatusTint::failure);

    platform.fileSharing.reach(u"Pixel"_qs);
    // The file vanishes while its entry is still listed and selected. Sharing checks the files
    // when it is pressed and sends only the two that are left.
    QFile::remove(items[1].url.toLocalFile());
    state.airDropFileTrayItems();
    EXPECT_EQ(platform.fileSharing.lastShared(), (QList<QUrl>{items[0].url, items[3].url}));
    EXPECT_EQ(::plain(state.fileTrayAirDropStatusMessage()), u"Sending to Pixel with KDE Connect"_qs);

    state.removeFileTrayItem(items[0]);
    state.removeFileTrayItem(items[3]);
    // Removing an entry also takes its id out of the selection, so only the entry with the missing
    // file is left selected.
    EXPECT_EQ(state.selectedFileTrayIDs(), QSet<QUuid>{items[1].id});
    state.airDropFileTrayItems(); // the selected file vanished: no fall-back to the rest
    EXPECT_EQ(state.fileTrayAirDropStatusMessage(), u"Drop files first"_qs);
    // Takes back the last selection. With nothing selected the whole tray is meant: the missing
    // file is left out again and "two" is sent.
    state.toggleFileTraySelection(items[1]);
    state.airDropFileTrayItems();
    EXPECT_EQ(platform.fileSharing.lastShared(), QList<QUrl>{items[2].url});
}

TEST(AppStateFileTrayTest, SharingReadsTheAnswerAndLetsTheUserPickAmongSeveralDevices)
{
    FakePlatform platform;
    AppState state(platform.ports());
    const QUrl file = QUrl::fromLocalFile(makeFile(home() + u"/tray/report.pdf"_qs));
    state.addFileTrayURLs({file});

    // A device that does not take the files: the failure, never success.
    platform.fileSharing.reach(u"Pixel"_qs);
    platform.fileSharing.refuses = true;
    state.airDropFileTrayItems();
    EXPECT_EQ(::plain(state.fileTrayAirDropStatusMessage()), u"KDE Connect could not send the files to Pixel."_qs);
    EXPECT_EQ(state.fileTrayAirDropStatusTint(), StatusTint::failure);

    // Two devices: nothing is sent until the user picks one.
    platform.fileSharing.refuses = false;
    platform.fileSharing.reachable = {{u"a_1"_qs, u"Pixel"_qs}, {u"b_2"_qs, u"Tablet"_qs}};
    // The fake keeps the attempts made so far, including the refused one. Clearing them lets the
    // checks below count from zero.
    platform.fileSharing.sent.clear();
    QList<SharingDevice> offered;
    std::function<void(const QString &)> choose;
    // The signal hands over the devices and a function to call with the chosen id. The test keeps
    // both, as the menu would, so it can look at the state before a choice is made.
    QObject::connect(&state, &AppState::fileTrayNeedsSharingDevice,
                     [&](const QList<SharingDevice> &devices, const std::function<void(const QString &)> &chooser) {
                         offered = devices;
                         choose = chooser;
                     });
    state.airDropFileTrayItems();
    EXPECT_EQ(offered, platform.fileSharing.reachable);
    EXPECT_TRUE(platform.fileSharing.sent.isEmpty());
    ASSERT_TRUE(choose);
    choose(u"b_2"_qs);
    ASSERT_EQ(platform.fileSharing.sent.size(), 1);
    EXPECT_EQ(platform.fileSharing.sent[0].first, u"b_2"_qs);
    EXPECT_EQ(platform.fileSharing.sent[0].second, QList<QUrl>{file});
    EXPECT_EQ(::plain(state.fileTrayAirDropStatusMessage()), u"Sending to Tablet with KDE Connect"_qs);
    EXPECT_EQ(state.fileTrayAirDropStatusTint(), StatusTint::success);

    // A pick from the menu of an earlier press counts for nothing once a
    // newer press began.
    state.airDropFileTrayItems();
    // A copy is needed, as the next press stores its own function in choose. Calling the copy then
    // plays the part of a menu left open from the earlier press.
    const auto older = choose;
    state.airDropFileTrayItems();
    older(u"a_1"_qs);
    // Still the one transfer from before: the outdated pick sent nothing, and the newer press is
    // waiting for its own.
    EXPECT_EQ(platform.fileSharing.sent.size(), 1);
}

TEST(AppStateFileTrayTest, ASilentSharingServiceLeavesTheButtonUsableAndLateAnswersAreDropped)
{
    FakePlatform platform;
    AppState state(platform.ports());
    state.addFileTrayURLs({QUrl::fromLocalFile(makeFile(home() + u"/tray/photo.jpg"_qs))});
    platform.fileSharing.holding = true;
    platform.fileSharing.reach(u"Pixel"_qs);

    state.airDropFileTrayItems();
    state.airDropFileTrayItems(); // pressed again while the first waits
    // The second press was not blocked by the unanswered first one: each has its own lookup
    // waiting, the older one in front.
    ASSERT_EQ(platform.fileSharing.waitingLookups.size(), 2);
    // Answers the first press with an empty list of devices. Were it taken into account, the line
    // would say that KDE Connect is not available, though the second press is still waiting.
    platform.fileSharing.waitingLookups.takeFirst()({}); // the first press's answer: stale
    EXPECT_TRUE(state.fileTrayAirDropStatusMessage().isEmpty());
    // The current press finds exactly one device, so the files are sent to it directly, without
    // asking which one.
    platform.fileSharing.waitingLookups.takeFirst()(platform.fileSharing.reachable);
    ASSERT_EQ(platform.fileSharing.waitingSends.size(), 1);

    // The share's answer comes after a newer press (that found nothing):
    // the newer outcome stands.
    platform.fileSharing.holding = false;
    platform.fileSharing.reachable.clear();
    state.airDropFileTrayItems();
    EXPECT_EQ(state.fileTrayAirDropStatusMessage(), u"KDE Connect is not available"_qs);
    // Reports success for the earlier transfer. It belongs to a press that has been overtaken, so
    // it must not replace the newer message.
    platform.fileSharing.waitingSends.takeFirst()(true);
    EXPECT_EQ(state.fileTrayAirDropStatusMessage(), u"KDE Connect is not available"_qs);
}

} // namespace
