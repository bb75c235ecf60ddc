#include "PlainText.h"
#include "services/WallpaperService.h"

#include "AsyncResult.h"
#include "WaitFor.h"
#include "FakeDesktopPictureSetter.h"
#include "FakeFolderChooser.h"
#include "FileContents.h"
#include "LoopbackHttpServer.h"
#include "platform/linux/archive/LibarchiveUnpacker.h"
#include "platform/linux/network/QtHttpClient.h"
#include "MemoryPreferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThreadPool>

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>

namespace {

struct ZipEntry
{
    enum class Kind { file, folder, link };
    QByteArray name;
    QByteArray content;
    Kind kind = Kind::file;
    QByteArray linkTarget;
};

// A zip archive as the file-sharing service would send it, built entry by
// entry (hostile ones included) with libarchive's writer.
QByteArray makeZip(const QList<ZipEntry> &entries)
{
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("built.zip")));
    archive *writer = archive_write_new();
    archive_write_set_format_zip(writer);
    EXPECT_EQ(archive_write_open_filename(writer, path.constData()), ARCHIVE_OK);
    for (const ZipEntry &zipEntry : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, zipEntry.name.constData());
        switch (zipEntry.kind) {
        case ZipEntry::Kind::file:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            archive_entry_set_size(entry, zipEntry.content.size());
            break;
        case ZipEntry::Kind::folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
            break;
        case ZipEntry::Kind::link:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_perm(entry, 0777);
            archive_entry_set_symlink(entry, zipEntry.linkTarget.constData());
            break;
        }
        EXPECT_EQ(archive_write_header(writer, entry), ARCHIVE_OK) << zipEntry.name.constData();
        if (!zipEntry.content.isEmpty())
            archive_write_data(writer, zipEntry.content.constData(), size_t(zipEntry.content.size()));
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    QFile file(QFile::decodeName(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'p');

QByteArray goodArchive()
{
    return makeZip({{"Library/", {}, ZipEntry::Kind::folder},
                    {"Library/dune_at-dawn.png", png},
                    {"Library/sub/b2.JPG", png},
                    {"Library/.DS_Store", "x"},
                    {"Library/notes.txt", "text"}});
}

QStringList titles(const QList<WallpaperCandidate> &candidates)
{
    QStringList result;
    for (const WallpaperCandidate &candidate : candidates)
        result.append(candidate.sourceID);
    return result;
}

class WallpaperServiceTest : public testing::Test
{
protected:
    WallpaperServiceTest() { writeFile(sentinel, "original"); }

    // Small caps, so going over them needs no large files.
    static WallpaperService::Limits smallLimits()
    {
        WallpaperService::Limits small;
        small.maximumArchiveBytes = 64 * 1024;
        small.unpacking.maximumBytes = 32 * 1024;
        return small;
    }

    std::unique_ptr<WallpaperService> makeService(const QUrl &archiveUrl)
    {
        return std::make_unique<WallpaperService>(WallpaperService::Ports{&network, &archives, &chooser, &desktop}, preferences,
                                                  downloads, archiveUrl, limits);
    }

    WallpaperService::ListOutcome list(bool refresh, WallpaperService *on = nullptr)
    {
        AsyncResult<WallpaperService::ListOutcome> result;
        (on ? on : service.get())->wallpapers(WallpaperLibrary::still, refresh, result.callback());
        std::optional<WallpaperService::ListOutcome> &outcome = result.wait();
        EXPECT_TRUE(outcome.has_value());
        return outcome.value_or(WallpaperService::ListOutcome(PlatformError{}));
    }

    WallpaperService::ApplyOutcome apply(const WallpaperCandidate &candidate, bool toAll)
    {
        AsyncResult<WallpaperService::ApplyOutcome> result;
        service->apply(candidate, toAll, result.callback());
        std::optional<WallpaperService::ApplyOutcome> &outcome = result.wait();
        EXPECT_TRUE(outcome.has_value());
        return outcome.value_or(WallpaperService::ApplyOutcome(PlatformError{}));
    }

    // Everything in the download folder except the kept archive and library.
    QStringList leftovers() const
    {
        QStringList names = QDir(downloads).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(WallpaperService::archiveFileName);
        names.removeAll(WallpaperService::libraryFolderName);
        names.removeAll(QStringLiteral("sentinel.png"));
        return names;
    }

    qsizetype archiveRequests() const
    {
        qsizetype count = 0;
        for (const auto &request : server.requests())
            count += request.path == u"/archive.zip";
        return count;
    }

    QTemporaryDir root;
    QString downloads = root.filePath(QStringLiteral("Wallpapers"));
    QString library = downloads + QStringLiteral("/DropboxLibrary");
    QString sentinel = downloads + QStringLiteral("/sentinel.png");
    LoopbackHttpServer server;
    QNetworkAccessManager access;
    QtHttpClient network{access};
    LibarchiveUnpacker archives;
    MemoryPreferences preferences;
    FakeFolderChooser chooser;
    FakeDesktopPictureSetter desktop;
    WallpaperService::Limits limits = smallLimits();
    std::unique_ptr<WallpaperService> service = makeService(server.url(QStringLiteral("/archive.zip")));
};

// MARK: Listing

TEST_F(WallpaperServiceTest, ChosenFolderListsItsImagesInFileManagerOrder)
{
    const QString folder = root.filePath(QStringLiteral("Pictures"));
    for (const char *name : {"b10.png", "b2.PNG", "notes.txt", ".hidden.jpg", "sub/a.webp", ".secret/c.png"})
        writeFile(folder + u'/' + QString::fromUtf8(name), png);
    QFile::link(folder + QStringLiteral("/b2.PNG"), folder + QStringLiteral("/link.png"));
    preferences.setValue(WallpaperService::localFolderPathKey, folder);

    WallpaperService::ListOutcome outcome = list(true);

    ASSERT_TRUE(outcome.ok()) << outcome.errorDescription().toStdString();
    EXPECT_EQ(titles(outcome.value()), (QStringList{QStringLiteral("a.webp"), QStringLiteral("b2.PNG"),
                                                     QStringLiteral("b10.png")}));
    const WallpaperCandidate &first = outcome.value()[0];
    const QUrl file = QUrl::fromLocalFile(folder + QStringLiteral("/sub/a.webp"));
    EXPECT_EQ(first.id, QStringLiteral("localFolder-") + WallpaperService::sanitizedID(file.toLocalFile()));
    EXPECT_TRUE(first.id.startsWith(QStringLiteral("localFolder--")));
    EXPECT_EQ(first.title, QStringLiteral("a"));
    EXPECT_EQ(first.source, WallpaperSource::localFolder);
    EXPECT_EQ(first.category, WallpaperCategory::minimal);
    EXPECT_EQ(first.collection, WallpaperLibrary::noir);
    EXPECT_EQ(first.library, WallpaperLibrary::noir);
    EXPECT_EQ(first.localFileURL, file);
    EXPECT_EQ(first.imageURL, file);
    EXPECT_EQ(first.license, QStringLiteral("Local Folder"));
    EXPECT_EQ(first.author, QStringLiteral("Local Folder"));
    EXPECT_FALSE(first.sourceURL);
    // A chosen folder wins even over a forced refresh: no request.
    EXPECT_EQ(archiveRequests(), 0);

    // A chosen folder without images.
    const QString empty = root.filePath(QStringLiteral("Empty"));
    writeFile(empty + QStringLiteral("/readme.txt"), "x");
    preferences.setValue(WallpaperService::localFolderPathKey, empty);
    WallpaperService::ListOutcome none = list(true);
    ASSERT_NE(none.error(), nullptr);
    EXPECT_EQ(*none.error(), WallpaperServiceError::noImageFound);
}

TEST(WallpaperNames, TitlesAndIdentifiers)
{
    const struct
    {
        const char *file;
        int index;
        const char *title;
    } cases[] = {
        {"sunset_over-sea.JPG", 1, "sunset over sea"},
        {"_ - __.png", 3, "Wallpaper 3"},
        {"ChatGPT Image Sep 27, 2026, 10_31_02 AM.png", 1, "10 31 02 AM"},
        {"two.dots.png", 1, "two.dots"},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(::plain(WallpaperService::displayTitle(QString::fromUtf8(testCase.file), testCase.index)),
                  QString::fromUtf8(testCase.title));

    EXPECT_EQ(WallpaperService::sanitizedID(QStringLiteral("/home/a b/صورة_1-x.png")),
              QStringLiteral("-home-a-b-صورة_1-x-png"));
}

TEST_F(WallpaperServiceTest, WebLibraryIsDownloadedOnceAndKeptWhenARefreshFails)
{
    server.route(QStringLiteral("/archive.zip"), {200, goodArchive(), "application/zip"});

    WallpaperService::ListOutcome first = list(false);
    ASSERT_TRUE(first.ok()) << first.errorDescription().toStdString();
    EXPECT_EQ(titles(first.value()), (QStringList{QStringLiteral("b2.JPG"), QStringLiteral("dune_at-dawn.png")}));
    EXPECT_TRUE(first.value()[0].id.startsWith(QStringLiteral("dropbox-")));
    EXPECT_EQ(first.value()[0].license, QStringLiteral("Web Library"));
    EXPECT_EQ(first.value()[1].title, QStringLiteral("dune at dawn"));
    EXPECT_TRUE(QFileInfo::exists(downloads + u'/' + WallpaperService::archiveFileName));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    // Unpacked files are the user's alone; hidden entries are unpacked too.
    const QString unpacked = library + QStringLiteral("/Library/dune_at-dawn.png");
    EXPECT_EQ(QFile::permissions(unpacked) & 0x0077, QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo::exists(library + QStringLiteral("/Library/.DS_Store")));

    // Reused without the network.
    EXPECT_EQ(list(false).value(), first.value());
    EXPECT_EQ(archiveRequests(), 1);

    // A forced refresh that fails answers with the library in use.
    server.route(QStringLiteral("/archive.zip"), {500, goodArchive(), "application/zip"});
    WallpaperService::ListOutcome failedRefresh = list(true);
    ASSERT_TRUE(failedRefresh.ok());
    EXPECT_EQ(failedRefresh.value(), first.value());
    EXPECT_EQ(archiveRequests(), 2);
}

TEST_F(WallpaperServiceTest, WithoutAnyLibraryAFailedDownloadIsTold)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QUrl closed(QStringLiteral("http://127.0.0.1:%1/archive.zip").arg(probe.serverPort()));
    probe.close();

    const struct
    {
        QUrl address;
        QString sentence;
    } cases[] = {
        {closed, networkFailureText(NetworkFailure::noAnswer, QStringLiteral("The wallpaper library"))},
        {QUrl(), QStringLiteral("Amvo could not refresh the wallpaper library.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address.toString().toStdString());
        const std::unique_ptr<WallpaperService> offline = makeService(c.address);
        WallpaperService::ListOutcome outcome = list(true, offline.get());
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.errorDescription(), c.sentence);
    }
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

TEST_F(WallpaperServiceTest, DeletedChosenFolderFallsBackToTheWebLibrary)
{
    server.route(QStringLiteral("/archive.zip"), {200, goodArchive()});
    const QString gone = root.filePath(QStringLiteral("Gone"));
    preferences.setValue(WallpaperService::localFolderPathKey, gone);
    preferences.setValue(WallpaperService::localFolderNameKey, QStringLiteral("Gone"));

    WallpaperService::ListOutcome outcome = list(false);
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.value()[0].source, WallpaperSource::dropbox);
    EXPECT_EQ(preferences.value(WallpaperService::localFolderPathKey).toString(), gone);
}

TEST_F(WallpaperServiceTest, AnEmptyLibraryIsDownloadedAgain)
{
    QDir().mkpath(library);
    server.route(QStringLiteral("/archive.zip"), {200, goodArchive()});
    WallpaperService::ListOutcome outcome = list(false);
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.value().size(), 2);
    EXPECT_EQ(archiveRequests(), 1);
}

TEST_F(WallpaperServiceTest, RefusedArchivesLeaveTheLibraryAndTheirSurroundingsAlone)
{
    const QByteArray goodBytes = goodArchive();
    server.route(QStringLiteral("/archive.zip"), {200, goodBytes});
    const WallpaperService::ListOutcome good = list(true);
    ASSERT_TRUE(good.ok());

    QList<ZipEntry> tooMany;
    for (int index = 0; index < 600; ++index)
        tooMany.append(ZipEntry{QByteArray("f") + QByteArray::number(index) + ".png", png});
    tooMany.append(ZipEntry{".one-more", "x"}); // hidden entries count too
    QList<ZipEntry> tooManyFolders;
    for (int index = 0; index < 600; ++index)
        tooManyFolders.append(ZipEntry{QByteArray("d") + QByteArray::number(index) + "/", {}, ZipEntry::Kind::folder});
    tooManyFolders.append(ZipEntry{"a.png", png}); // folders count as entries too

    const QByteArray outside = QFile::encodeName(root.filePath(QStringLiteral("outside.png")));
    struct Case
    {
        const char *name;
        LoopbackHttpServer::Answer answer;
    } cases[] = {
        {"declared over the cap", {200, goodArchive(), "application/zip", false, limits.maximumArchiveBytes + 1}},
        {"undeclared body over the cap", {200, goodArchive() + QByteArray(limits.maximumArchiveBytes, 'z'), "application/zip", true}},
        {"three bytes", {200, QByteArray("PK\x03", 3)}},
        {"not a zip", {200, png}},
        {"error status", {404, goodArchive()}},
        {"damaged zip", {200, QByteArray("PK\x03\x04", 4) + QByteArray(200, '\x01')}},
        {"climbs out", {200, makeZip({{"a.png", png}, {"../sentinel.png", "evil"}})}},
        {"absolute", {200, makeZip({{"a.png", png}, {outside, "evil"}})}},
        {"link written through", {200, makeZip({{"a.png", png}, {"link", {}, ZipEntry::Kind::link, "../sentinel.png"}, {"link", "evil"}})}},
        {"link alone", {200, makeZip({{"a.png", png}, {"passwd.png", {}, ZipEntry::Kind::link, "/etc/passwd"}})}},
        {"601 files", {200, makeZip(tooMany)}},
        {"600 folders and a file", {200, makeZip(tooManyFolders)}},
        {"too many bytes in a hidden file", {200, makeZip({{"a.png", png}, {".big", QByteArray(limits.unpacking.maximumBytes, 'b')}})}},
        {"no images", {200, makeZip({{"notes.txt", "text"}})}},
        // What was unpacked before the refusal goes too, names that are no
        // UTF-8 included.
        {"refused after names that are no UTF-8",
         {200, makeZip({{"caf\xe9/", {}, ZipEntry::Kind::folder}, {"caf\xe9/\xff\xfe.png", png}, {"a.png", png}, {"a.png", png}})}},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        server.route(QStringLiteral("/archive.zip"), testCase.answer);

        WallpaperService::ListOutcome outcome = list(true);

        ASSERT_TRUE(outcome.ok()) << outcome.errorDescription().toStdString();
        EXPECT_EQ(outcome.value(), good.value());
        EXPECT_EQ(readFile(sentinel), QByteArray("original"));
        EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(outside)));
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
        // The archive kept is the one whose library is in use.
        EXPECT_EQ(readFile(downloads + u'/' + WallpaperService::archiveFileName), goodBytes);
    }
    EXPECT_EQ(archiveRequests(), qsizetype(std::size(cases)) + 1);

    // Without a library to fall back on, the same refusal is an error.
    QDir(library).removeRecursively();
    server.route(QStringLiteral("/archive.zip"), {200, makeZip({{"../sentinel.png", "evil"}})});
    WallpaperService::ListOutcome refused = list(true);
    ASSERT_NE(refused.error(), nullptr);
    EXPECT_EQ(*refused.error(), WallpaperServiceError::archiveLeavesFolder);
    EXPECT_EQ(readFile(sentinel), QByteArray("original"));
}

TEST_F(WallpaperServiceTest, AFailedRefreshSaysWhy)
{
    // Room for an archive of many small entries.
    limits.maximumArchiveBytes = 1024 * 1024;
    service = makeService(server.url(QStringLiteral("/archive.zip")));
    const auto description = [&](const LoopbackHttpServer::Answer &answer, WallpaperService *on = nullptr) {
        server.route(QStringLiteral("/archive.zip"), answer);
        const WallpaperService::ListOutcome outcome = list(true, on);
        EXPECT_FALSE(outcome.ok());
        return outcome.errorDescription();
    };
    QList<ZipEntry> tooMany;
    for (int index = 0; index <= 600; ++index)
        tooMany.append(ZipEntry{QByteArray("f") + QByteArray::number(index), "x"});
    const auto named = [](qsizetype bytes) -> QByteArray { return QByteArray(bytes - 4, 'n') + ".png"; };
    const QByteArray overDepth = QByteArray("d/").repeated(limits.unpacking.maximumDepth + 1) + "a.png";
    const QByteArray overPathLength = QByteArray("d/").repeated(2100) + "a.png";
    const QString tooLong = QStringLiteral("The wallpaper archive has a name that is too long.");
    const QString tooDeep = QStringLiteral("The wallpaper archive nests its folders too deeply.");
    const QString sameName = QStringLiteral("The wallpaper archive has two entries with the same name.");
    const struct
    {
        const char *name;
        LoopbackHttpServer::Answer answer;
        QString sentence;
    } cases[] = {
        {"declared over the cap", {200, goodArchive(), "application/zip", false, limits.maximumArchiveBytes + 1},
         QStringLiteral("The wallpaper archive is too large.")},
        {"endless", {200, QByteArray(limits.maximumArchiveBytes * 2, 'z'), "application/zip", true},
         QStringLiteral("The wallpaper archive is too large.")},
        {"not a zip", {200, png}, QStringLiteral("The wallpaper download is not a zip archive.")},
        {"error status", {404, goodArchive()}, QStringLiteral("The wallpaper library refused the download.")},
        {"damaged zip", {200, QByteArray("PK\x03\x04", 4) + QByteArray(200, '\x01')},
         QStringLiteral("The wallpaper archive is damaged.")},
        {"climbs out", {200, makeZip({{"a.png", png}, {"../sentinel.png", "evil"}})},
         QStringLiteral("The wallpaper archive has an entry that would leave its folder.")},
        {"link", {200, makeZip({{"a.png", png}, {"passwd.png", {}, ZipEntry::Kind::link, "/etc/passwd"}})},
         QStringLiteral("The wallpaper archive has a link in it.")},
        {"601 files", {200, makeZip(tooMany)}, QStringLiteral("The wallpaper archive holds too many files.")},
        {"too many bytes", {200, makeZip({{".big", QByteArray(limits.unpacking.maximumBytes + 1, 'b')}})},
         QStringLiteral("The wallpaper archive unpacks to too much data.")},
        {"no images", {200, makeZip({{"notes.txt", "text"}})}, QStringLiteral("The wallpaper archive holds no pictures.")},
        {"nested past the limit", {200, makeZip({{"a.png", png}, {overDepth, png}})}, tooDeep},
        {"nested past the path length", {200, makeZip({{"a.png", png}, {overPathLength, png}})}, tooDeep},
        {"one name twice", {200, makeZip({{"a.png", png}, {"a.png", png}})}, sameName},
        {"a file, then a folder of its name", {200, makeZip({{"a.png", png}, {"a.png/", {}, ZipEntry::Kind::folder}})}, sameName},
        {"a folder, then a file of its name", {200, makeZip({{"b.png", png}, {"a/", {}, ZipEntry::Kind::folder}, {"a", "x"}})}, sameName},
        {"a file, then a file below it", {200, makeZip({{"a", "x"}, {"a/b.png", png}})}, sameName},
        {"a name of 256 bytes", {200, makeZip({{"a.png", png}, {named(256), png}})}, tooLong},
        {"a name of 4 k", {200, makeZip({{"a.png", png}, {named(4096), png}})}, tooLong},
        {"a name of 64 k", {200, makeZip({{"a.png", png}, {named(65535), png}})}, tooLong},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(description(testCase.answer), testCase.sentence);
        // Nothing of a refused archive stays: no library, no archive.
        EXPECT_FALSE(QFileInfo::exists(library));
        EXPECT_FALSE(QFileInfo::exists(downloads + u'/' + WallpaperService::archiveFileName));
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    }
    const auto unpackless = std::make_unique<WallpaperService>(
        WallpaperService::Ports{&network, nullptr, &chooser, &desktop}, preferences, downloads,
        server.url(QStringLiteral("/archive.zip")), limits);
    EXPECT_EQ(description({200, goodArchive()}, unpackless.get()),
              QStringLiteral("The archive module is missing, so Amvo cannot unpack the wallpaper library."));
}

TEST_F(WallpaperServiceTest, ARefusedArchiveIsFetchedAgainOnlyWhenTheUserAsks)
{
    // A server that never ends: every fetch would read up to the cap.
    server.route(QStringLiteral("/archive.zip"),
                 {200, QByteArray(limits.maximumArchiveBytes * 2, 'z'), "application/zip", true});
    for (int shown = 0; shown < 4; ++shown) {
        const WallpaperService::ListOutcome outcome = list(false);
        EXPECT_EQ(outcome.errorDescription(), QStringLiteral("The wallpaper archive is too large."));
    }
    EXPECT_EQ(archiveRequests(), 1);

    // A refresh the user asks for tries again.
    server.route(QStringLiteral("/archive.zip"), {200, goodArchive()});
    EXPECT_TRUE(list(true).ok());
    EXPECT_EQ(archiveRequests(), 2);

    // A refusal stays with its address: another service, another address.
    server.route(QStringLiteral("/other.zip"), {200, png});
    QDir(library).removeRecursively();
    const std::unique_ptr<WallpaperService> other = makeService(server.url(QStringLiteral("/other.zip")));
    EXPECT_FALSE(list(false, other.get()).ok());
    EXPECT_FALSE(list(false, other.get()).ok());
    EXPECT_TRUE(list(false).ok());
    EXPECT_EQ(archiveRequests(), 3);
    EXPECT_EQ(std::count_if(server.requests().cbegin(), server.requests().cend(),
                            [](const LoopbackHttpServer::Request &request) { return request.path == u"/other.zip"; }),
              1);
}

// A kill or a logout in the middle of a download or an unpacking leaves
// hidden working items; the next start removes them, and a swap cut
// between its renames gets the last good library back.
TEST_F(WallpaperServiceTest, LeftoversOfAnInterruptedRefreshAreSweptAtStart)
{
    service.reset();
    writeFile(downloads + u"/.DropboxLibrary-staging-1/half.png", png);
    writeFile(downloads + u"/.DropboxLibrary-previous-2/old.png", png);
    writeFile(downloads + u"/.download-AbC123.zip", "partial");
    writeFile(downloads + u"/.unrelated", "keep");
    // The sweep runs on a worker; a listing asked for at once waits for it.
    service = makeService(QUrl());
    const WallpaperService::ListOutcome listed = list(false);
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral(".unrelated")});
    // The previous library was the only one: it is the library again.
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(titles(listed.value()), QStringList{QStringLiteral("old.png")});

    service.reset();
    writeFile(downloads + u"/.DropboxLibrary-previous-3/older.png", png);
    service = makeService(QUrl());
    EXPECT_TRUE(waitFor([this] { return leftovers() == QStringList{QStringLiteral(".unrelated")}; }));
    EXPECT_TRUE(QFileInfo::exists(library + u"/old.png"));

    // A service gone while it sweeps leaves nothing running behind it.
    writeFile(downloads + u"/.DropboxLibrary-staging-4/half.png", png);
    service = makeService(QUrl());
    service.reset();
    EXPECT_TRUE(QFileInfo::exists(library + u"/old.png"));
}

// Settings that note every read made after they were declared gone.
class WatchedPreferences final : public Preferences
{
public:
    QJsonValue value(const QString &) const override
    {
        if (gone)
            ++readsAfterGone;
        return {};
    }
    void setValue(const QString &, const QJsonValue &) override {}
    void remove(const QString &) override {}

    std::atomic_bool gone = false;
    mutable std::atomic_int readsAfterGone = 0;
};

// Work in the background never outlives the service: the objects it uses
// (the preferences its texts read among them) may go right after it.
TEST_F(WallpaperServiceTest, BackgroundWorkEndsWithTheService)
{
    const QString folder = root.filePath(QStringLiteral("Many"));
    for (int index = 0; index < 3000; ++index)
        writeFile(folder + u"/p" + QString::number(index) + u".png", png);
    preferences.setValue(WallpaperService::localFolderPathKey, folder);
    WatchedPreferences watched;
    Preferences *const standard = Preferences::standard();
    Preferences::setStandard(&watched);

    bool answered = false;
    service->wallpapers(WallpaperLibrary::still, false, [&answered](WallpaperService::ListOutcome) { answered = true; });
    service.reset();
    watched.gone = true;
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    Preferences::setStandard(standard);
    EXPECT_EQ(watched.readsAfterGone.load(), 0);
    EXPECT_FALSE(answered);
}

TEST_F(WallpaperServiceTest, ArchiveCapHoldsWhileReceivingAnAnswerWithoutLength)
{
    // A valid archive just over the cap, sent in chunks with no length.
    QByteArray noise;
    quint32 seed = 7;
    while (noise.size() < limits.maximumArchiveBytes) {
        seed = seed * 1664525u + 1013904223u;
        noise.append(char(seed >> 24));
    }
    const QByteArray large = makeZip({{"big.png", noise}});
    ASSERT_GT(large.size(), limits.maximumArchiveBytes);
    server.route(QStringLiteral("/archive.zip"), {200, large, "application/zip", true});

    limits.unpacking = {};
    const std::unique_ptr<WallpaperService> capped = makeService(server.url(QStringLiteral("/archive.zip")));
    WallpaperService::ListOutcome refused = list(true, capped.get());
    ASSERT_NE(refused.error(), nullptr);
    EXPECT_EQ(*refused.error(), WallpaperServiceError::archiveTooLarge);

    limits.maximumArchiveBytes *= 2;
    const std::unique_ptr<WallpaperService> roomier = makeService(server.url(QStringLiteral("/archive.zip")));
    EXPECT_TRUE(list(true, roomier.get()).ok());
}

// MARK: Folder choice

TEST_F(WallpaperServiceTest, ChosenFolderIsRememberedAndCancelChangesNothing)
{
    EXPECT_FALSE(service->chooseLocalFolder());
    EXPECT_TRUE(preferences.writes.isEmpty());
    EXPECT_EQ(chooser.lastTitle, QStringLiteral("Choose Wallpaper Folder"));
    EXPECT_EQ(chooser.lastPrompt, QStringLiteral("Use Folder"));

    chooser.answer = root.filePath(QStringLiteral("Holiday"));
    EXPECT_EQ(service->chooseLocalFolder(), chooser.answer);
    EXPECT_EQ(preferences.value(WallpaperService::localFolderPathKey).toString(), *chooser.answer);
    EXPECT_EQ(preferences.value(WallpaperService::localFolderNameKey).toString(), QStringLiteral("Holiday"));
}

// MARK: Desktop picture

TEST_F(WallpaperServiceTest, PictureComesFromTheFirstLocalFileThatExists)
{
    const QString kept = root.filePath(QStringLiteral("kept.png"));
    writeFile(kept, png);
    WallpaperCandidate candidate;
    candidate.localFileURL = QUrl::fromLocalFile(root.filePath(QStringLiteral("vanished.png")));
    candidate.imageURL = QUrl::fromLocalFile(kept);

    WallpaperService::ApplyOutcome outcome = apply(candidate, false);
    ASSERT_TRUE(outcome.ok()) << outcome.errorDescription().toStdString();
    EXPECT_EQ(outcome.value(), candidate.imageURL);
    ASSERT_EQ(desktop.set.size(), 1);
    EXPECT_EQ(desktop.set[0].second, kept);

    // Neither file there, or only a remote address: nothing changes.
    for (const QUrl &image : {QUrl::fromLocalFile(root.filePath(QStringLiteral("gone.png"))),
                              QUrl(QStringLiteral("https://example.com/a.png"))}) {
        candidate.imageURL = image;
        WallpaperService::ApplyOutcome missing = apply(candidate, true);
        ASSERT_NE(missing.error(), nullptr);
        EXPECT_EQ(*missing.error(), WallpaperServiceError::invalidImageData);
    }
    EXPECT_EQ(desktop.set.size(), 1);
}

TEST_F(WallpaperServiceTest, PictureGoesToTheMainDisplayOrToEveryDisplayInOrder)
{
    const QString picture = root.filePath(QStringLiteral("p.png"));
    writeFile(picture, png);
    WallpaperCandidate candidate;
    candidate.localFileURL = QUrl::fromLocalFile(picture);
    desktop.displayNames = {QStringLiteral("DP-1"), QStringLiteral("HDMI-1"), QStringLiteral("HDMI-2")};
    desktop.main = QStringLiteral("HDMI-1");

    ASSERT_TRUE(apply(candidate, false).ok());
    ASSERT_EQ(desktop.set.size(), 1);
    EXPECT_EQ(desktop.set[0].first, QStringLiteral("HDMI-1"));

    desktop.set.clear();
    ASSERT_TRUE(apply(candidate, true).ok());
    ASSERT_EQ(desktop.set.size(), 3);
    EXPECT_EQ(desktop.set[0].first, QStringLiteral("DP-1"));
    EXPECT_EQ(desktop.set[2].first, QStringLiteral("HDMI-2"));

    // The first refusal stops the rest; those done keep the new picture.
    desktop.set.clear();
    desktop.failingDisplays = {QStringLiteral("HDMI-1")};
    WallpaperService::ApplyOutcome refused = apply(candidate, true);
    ASSERT_NE(refused.platformError(), nullptr);
    EXPECT_EQ(refused.platformError()->description, QStringLiteral("refused"));
    ASSERT_EQ(desktop.set.size(), 1);
    EXPECT_EQ(desktop.set[0].first, QStringLiteral("DP-1"));

    desktop.main.reset();
    WallpaperService::ApplyOutcome noMain = apply(candidate, false);
    ASSERT_NE(noMain.error(), nullptr);
    EXPECT_EQ(*noMain.error(), WallpaperServiceError::screenUnavailable);
    desktop.displayNames.clear();
    EXPECT_EQ(*apply(candidate, true).error(), WallpaperServiceError::screenUnavailable);
}

} // namespace
