/*
 * Checks what the clipboard service makes of a copy: a text, link, file or image item, or nothing.
 * A fake clipboard supplies the content and counts the reads, a fake clock stamps the items, and
 * pictures are written to a temporary folder. Content that is there before the service exists is
 * not captured, so tests create the service first and copy afterwards. A capture starts a read
 * whose answer comes later through a callback, with image work on a thread of its own; the fixture
 * offers both the bare start and a version that waits.
 */
#include "FakeClipboard.h"
#include "FakeClock.h"
#include "WaitFor.h"
#include "core/TextIntake.h"
#include "platform/ClipboardContent.h"
#include "services/ClipboardService.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gmock/gmock.h>
#include <sys/stat.h>

namespace {

// Returns just the permission bits; the mask drops the file type that stat puts in the same field.
// A path that cannot be read gives -1, which equals no mode.
int modeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// Makes a picture of one colour in memory, in the named format. Two calls with different colours
// or formats give different bytes, which the tests for repeats rely on.
QByteArray encoded(const QColor &color, const char *format = "PNG", QSize size = QSize(6, 4))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// What one completion brought, kept alive for a completion that comes late.
struct Answer
{
    // Kept apart from the item, so a poll that ended with nothing can be told from one that has
    // not ended yet.
    bool answered = false;
    std::optional<ClipboardItem> item;
};

class ClipboardServiceTest : public testing::Test
{
protected:
    // Created on first use, which lets a test fill the clipboard before the service exists. After
    // m_service is reset the next call builds a new one on the same folder, as a restart would.
    ClipboardService &service()
    {
        if (!m_service)
            m_service = std::make_unique<ClipboardService>(clipboard, imageFolder(), clock,
                                                           [] { return QStringList(); });
        return *m_service;
    }
    QString imageFolder() const { return folder.path() + u"/Clipboard"; }
    // Starts a capture; the answer fills in once the events are run.
    std::shared_ptr<Answer> startCapture()
    {
        // The callback holds its own share of the answer, so a completion that runs after the test
        // has let go of it still writes to live memory.
        auto answer = std::make_shared<Answer>();
        service().captureLatestIfNeeded([answer](std::optional<ClipboardCaptureResult> result) {
            answer->answered = true;
            if (result)
                answer->item = result->item;
        });
        return answer;
    }
    // A poll and whatever it brought once its work ended; nothing when it
    // started no read.
    std::optional<ClipboardItem> capture()
    {
        const std::shared_ptr<Answer> answer = startCapture();
        // A poll that starts no read may leave its callback uncalled, as a poll made during
        // another read does. Waiting for the answer alone would then run into the timeout, so the
        // wait also ends once nothing is being read.
        waitFor([&] {
            service().waitForImageWork();
            return answer->answered || !service().isReading();
        });
        return answer->item;
    }
    std::optional<ClipboardItem> copyText(const QString &text, const QStringList &types = {})
    {
        // Called for its effect: the service must exist before the text is set, or the text would
        // count as old content.
        service();
        clipboard.setText(text, types);
        return capture();
    }

    FakeClipboard clipboard;
    FakeClock clock{QDateTime(QDate(2026, 3, 2), QTime(8, 5, 9, 42), QTimeZone::utc())};
    QTemporaryDir folder;
    // Declared last so that it is destroyed first, while the clipboard, the clock and the folder
    // it works with still exist.
    std::unique_ptr<ClipboardService> m_service;
};

TEST_F(ClipboardServiceTest, ContentFromBeforeTheServiceIsNotCaptured)
{
    clipboard.setText(u"already there"_qs);
    EXPECT_FALSE(capture().has_value());
    EXPECT_TRUE(copyText(u"new copy"_qs).has_value());
    EXPECT_FALSE(capture().has_value()) << "no change, nothing new";
    // One read for three polls: neither the old content nor the unchanged clipboard was read, just
    // the new copy.
    EXPECT_EQ(clipboard.reads, 1);
}

TEST_F(ClipboardServiceTest, ClassifiesCopiedText)
{
    struct Case
    {
        QString copied;
        std::optional<ClipboardItemKind> kind;
        QString title;
        QString value;
    } cases[] = {
        {u"  example.com  "_qs, ClipboardItemKind::link, u"example.com"_qs, u"https://example.com"_qs},
        {u"HTTP://Example.COM/Path"_qs, ClipboardItemKind::link, u"Example.COM"_qs, u"HTTP://Example.COM/Path"_qs},
        {u"word"_qs, ClipboardItemKind::link, u"word"_qs, u"https://word"_qs},
        {u"mailto:someone@example.com"_qs, ClipboardItemKind::text, u"mailto:someone@example.com"_qs,
         u"mailto:someone@example.com"_qs},
        {u"two words"_qs, ClipboardItemKind::text, u"two words"_qs, u"two words"_qs},
        {u"first line\nsecond line"_qs, ClipboardItemKind::text, u"first line"_qs, u"first line\nsecond line"_qs},
        {QString(200, u'a') + u" b"_qs, ClipboardItemKind::text, QString(80, u'a'), QString(200, u'a') + u" b"_qs},
        {u"%"_qs, std::nullopt, {}, {}},
        {u"   "_qs, std::nullopt, {}, {}},
    };
    for (const Case &c : cases) {
        const std::optional<ClipboardItem> item = copyText(c.copied);
        const std::string name = c.copied.toStdString();
        ASSERT_EQ(item.has_value(), c.kind.has_value()) << name;
        if (!item)
            continue;
        EXPECT_EQ(item->kind, *c.kind) << name;
        EXPECT_EQ(item->title, c.title) << name;
        EXPECT_EQ(item->value, c.value) << name;
        EXPECT_EQ(item->sourceURL, c.kind == ClipboardItemKind::link ? std::optional(c.value) : std::nullopt) << name;
        EXPECT_EQ(item->dateAdded, clock.now()) << name;
    }
}

TEST_F(ClipboardServiceTest, ASingleCharacterEndsThePollWithoutTryingTheAddress)
{
    service();
    clipboard.setText(u"%"_qs);
    // Set after the text, so the clipboard offers both. The address alone would make a link;
    // nothing is captured because the single character has already ended the poll.
    clipboard.urlList = {QUrl(u"https://example.com"_qs)};
    EXPECT_FALSE(capture().has_value());
}

TEST_F(ClipboardServiceTest, RepeatsAreSuppressedByFingerprint)
{
    EXPECT_TRUE(copyText(u"hello there"_qs).has_value());
    EXPECT_FALSE(copyText(u"hello there"_qs).has_value());
    // Differs from the first copy just in the white space around it, which therefore plays no part
    // in the comparison.
    EXPECT_FALSE(copyText(u"  hello there\n"_qs).has_value());
}

// For the first three types their mere presence is enough and the data stays empty. The password
// hint is judged by its data: "secret" is skipped and "public" is kept.
TEST_F(ClipboardServiceTest, ConcealedContentIsNeverKeptNorLookedAtAgain)
{
    service();
    struct Case
    {
        const char *name;
        QString type;
        QByteArray data;
        bool skipped;
    } cases[] = {
        {"concealed", u"org.nspasteboard.ConcealedType"_qs, {}, true},
        {"transient", u"org.nspasteboard.TransientType"_qs, {}, true},
        {"generated", u"org.nspasteboard.AutoGeneratedType"_qs, {}, true},
        {"password manager", u"x-kde-passwordManagerHint"_qs, "secret", true},
        {"password hint without a secret", u"x-kde-passwordManagerHint"_qs, "public", false},
    };
    int n = 0;
    for (const Case &c : cases) {
        // The number makes each text new. Otherwise the suppression of repeats could skip a copy
        // and hide a missing check of its type.
        clipboard.setText(u"hunter2-"_qs + QString::number(++n), {c.type});
        clipboard.dataByType.insert(c.type, c.data);
        EXPECT_EQ(!capture().has_value(), c.skipped) << c.name;
        // A skipped copy counts as seen, so a second poll without a change brings nothing either.
        EXPECT_FALSE(capture().has_value()) << c.name;
    }
}

TEST_F(ClipboardServiceTest, FilesAndAddresses)
{
    service();
    // The file comes second in the list and still wins over the web address before it.
    clipboard.setUrls({QUrl(u"https://example.com/a"_qs), QUrl::fromLocalFile(u"/home/u/report.pdf"_qs)});
    auto result = capture();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, ClipboardItemKind::file);
    EXPECT_EQ(result->title, u"report.pdf"_qs);
    EXPECT_EQ(result->filePath, u"/home/u/report.pdf"_qs);

    clipboard.setUrls({QUrl(u"https://example.com/a"_qs)});
    result = capture();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, ClipboardItemKind::link);
    EXPECT_EQ(result->value, u"https://example.com/a"_qs);

    clipboard.setUrls({QUrl(u"ftp://example.com/a"_qs)});
    EXPECT_FALSE(capture().has_value());
}

TEST_F(ClipboardServiceTest, ImagesArePrivateFilesKeptOnceAlsoAcrossRestarts)
{
    service();
    const QByteArray png = encoded(Qt::darkCyan);
    clipboard.setImage(png);
    const auto first = capture();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind, ClipboardItemKind::image);
    EXPECT_EQ(first->title, u"Clipboard image"_qs);
    // The name is made from the clock's local time down to the millisecond, so the expected name
    // is built the same way and holds in whatever time zone the test runs.
    const QString expectedName = u"clipboard-"_qs
        + clock.now().toLocalTime().toString(u"yyyyMMdd-HHmmss-zzz"_qs) + u".png"_qs;
    EXPECT_EQ(first->value, imageFolder() + u'/' + expectedName);
    EXPECT_EQ(first->filePath, first->value);
    EXPECT_EQ(modeOf(first->value), 0600);
    EXPECT_EQ(modeOf(imageFolder()), 0700);
    EXPECT_EQ(QImage(first->value).size(), QSize(6, 4));

    clipboard.setImage(png);
    EXPECT_FALSE(capture().has_value());
    EXPECT_EQ(QDir(imageFolder()).entryList(QDir::Files).size(), 1);

    // After a restart the same picture points at the file it already has,
    // so the history can replace its entry instead of adding a second one.
    m_service.reset();
    // Five seconds later a newly written file would get another name, so the equal path below
    // proves that the old file was found again.
    clock.advanceSeconds(5);
    service();
    clipboard.setImage(png);
    const auto again = capture();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->value, first->value);
    EXPECT_EQ(QDir(imageFolder()).entryList(QDir::Files).size(), 1);

    // Whatever format the holder sends, the file is a PNG picture; bytes
    // that are no picture yield nothing.
    clock.advanceSeconds(1);
    clipboard.setImage(encoded(Qt::yellow, "JPG"));
    const auto jpeg = capture();
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(QImageReader(jpeg->value).format(), QByteArray("png"));
    // The right PNG signature followed by filler gets past a look at the first bytes and fails
    // just when it is decoded. The length 8 is given so that the array is built from exactly those
    // bytes.
    clipboard.setImage(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, 'x'));
    EXPECT_FALSE(capture().has_value());
    EXPECT_EQ(QDir(imageFolder()).entryList(QDir::Files).size(), 2);
}

// A large picture is decoded and encoded again on the service's own
// thread; the poll that found it returned long before.
TEST_F(ClipboardServiceTest, ALargePictureIsDecodedAwayFromThePoll)
{
    service();
    // 5792 x 5792 is about 33.5 million pixels, or some 134 MB at four bytes each, enough work to
    // be noticed if the poll did it itself.
    clipboard.setImage(encoded(Qt::magenta, "PNG", QSize(5792, 5792)));
    const std::shared_ptr<Answer> answer = startCapture();
    EXPECT_FALSE(answer->answered);
    ASSERT_TRUE(waitFor([&] { return answer->answered; }, 120000));
    ASSERT_TRUE(answer->item);
    // Reads the size through the reader without decoding the large picture a second time.
    EXPECT_EQ(QImageReader(answer->item->value).size(), QSize(5792, 5792));
}

TEST_F(ClipboardServiceTest, TextBeyondTheCapIsRefusedOnceNeverKept)
{
    service();
    QSignalSpy refused(&service(), &ClipboardService::textTooLongToKeep);
    // Exactly at the cap: kept whole, for copying back.
    QString atCap(ClipboardContent::textByteLimit, u'a');
    atCap[10] = u' ';
    const auto kept = copyText(atCap);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->value, atCap);
    EXPECT_EQ(refused.count(), 0);
    // 8 MB: the read stops at the cap and nothing is kept.
    EXPECT_FALSE(copyText(QString(8 * 1024 * 1024, u'b')).has_value());
    // Counted after the text at the cap gave no signal, so the one signal belongs to the oversized
    // copy.
    EXPECT_EQ(refused.count(), 1);
    // The display of an entry is a start of its text, the value stays whole.
    EXPECT_EQ(kept->displayDetail().size(), TextIntake::displayCharacters);
}

// The clipboard's holder answers when it does: the poll never waits for it,
// a second poll meanwhile asks nothing more, and a read begun before our
// own copy back could meet that copy and is dropped.
TEST_F(ClipboardServiceTest, PollsNeverWaitForTheHolder)
{
    service();
    // From here a read stays open until the test answers it, which puts the moments between
    // question and answer under the test's control.
    clipboard.holdReads = true;
    clipboard.setText(u"first copy"_qs);
    const std::shared_ptr<Answer> first = startCapture();
    EXPECT_TRUE(service().isReading());
    clipboard.setText(u"second copy"_qs);
    const std::shared_ptr<Answer> second = startCapture();
    // The second poll found a read still open and started none; its callback stays uncalled even
    // after that read ends.
    EXPECT_EQ(clipboard.reads, 1);

    // The holder never answered in time: nothing, and the next poll reads.
    clipboard.answerHeldRead(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return first->answered; }));
    EXPECT_FALSE(first->item);
    EXPECT_FALSE(second->answered);
    const std::shared_ptr<Answer> third = startCapture();
    // The failed read did not use up the second copy: the next poll reads again and gets it.
    EXPECT_EQ(clipboard.reads, 2);
    clipboard.answerHeldRead(clipboard.content());
    ASSERT_TRUE(waitFor([&] { return third->answered; }));
    ASSERT_TRUE(third->item);
    EXPECT_EQ(third->item->value, u"second copy"_qs);

    clipboard.setText(u"elsewhere"_qs);
    const std::shared_ptr<Answer> raced = startCapture();
    clipboard.setText(u"our own copy back"_qs);
    // The order matters: the copy back is set, its change count is handed to the service, and then
    // the read begun earlier is answered. That answer holds valid text, and yet it is dropped
    // because the count moved on while the read was open.
    service().setLastChangeCount(clipboard.count);
    clipboard.answerHeldRead(clipboard.content());
    ASSERT_TRUE(waitFor([&] { return raced->answered; }));
    EXPECT_FALSE(raced->item);
}

} // namespace
