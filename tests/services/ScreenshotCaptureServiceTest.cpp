/*
 * Checks how the screenshot service finds a new screenshot in a folder and copies it to an image
 * folder of its own. Tests place files with chosen modification times, call the service with a
 * chosen request time and inspect the returned path and the copied bytes. All times are offsets
 * from one moment taken when the fixture is built. A counter around the folder reader shows
 * whether a request looked at the folder at all.
 */
#include "WaitFor.h"
#include "services/ScreenshotCaptureService.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gmock/gmock.h>

namespace {

class ScreenshotCaptureServiceTest : public testing::Test
{
protected:
    // Only the Desktop is created; the image folder is left for the service to make.
    void SetUp() override { QDir().mkpath(desktop()); }
    QString desktop() const { return folder.path() + u"/Desktop"; }
    QString images() const { return folder.path() + u"/Clipboard"; }

    // A file on the Desktop, last changed `age` seconds before `now`.
    void place(const QString &name, double age, const QByteArray &bytes = {})
    {
        QFile file(desktop() + u'/' + name);
        file.open(QIODevice::WriteOnly);
        // Without explicit bytes a file contains its own name, so a copy's content tells which
        // file it came from.
        file.write(bytes.isEmpty() ? name.toUtf8() : bytes);
        // Buffered data must reach the file before the time is set, because a later write would
        // change the modification time again. A negative age puts the file after now: -0.5 means
        // half a second later.
        file.flush();
        file.setFileTime(now.addMSecs(qint64(-age * 1000)), QFileDevice::FileModificationTime);
    }
    std::optional<QString> capture(ScreenshotCaptureService &service, const QDateTime &at)
    {
        // A separate flag is needed because an empty path is a valid answer and could not be told
        // from no answer.
        bool answered = false;
        std::optional<QString> result;
        service.captureIfNeeded(at, [&](std::optional<QString> path) {
            answered = true;
            result = path;
        });
        waitFor([&] { return answered; });
        return result;
    }
    // Builds a service with no memory of earlier requests, as after a restart. The reader does the
    // usual listing and only adds the count.
    std::unique_ptr<ScreenshotCaptureService> make()
    {
        return std::make_unique<ScreenshotCaptureService>(
            images(), [this] { return QStringList{desktop()}; },
            [this](const QString &path) {
                ++listings;
                return ScreenshotCaptureService::defaultReader(path);
            });
    }

    QTemporaryDir folder;
    QDateTime now = QDateTime::currentDateTimeUtc();
    int listings = 0;
};

TEST(ScreenshotNamesTest, NamesAndExtensions)
{
    // A name needs both a known beginning and an accepted image extension, whose case does not
    // matter. "Screenshot.gif" fails on the extension and "Capture.png" on the beginning.
    struct Case
    {
        QString name;
        bool matches;
    } cases[] = {
        {u"Screenshot 2026-03-02 at 09.00.00.PNG"_qs, true},
        {u"Screen Shot 2020-01-01.jpg"_qs, true},
        {u"Screenshot_20260302_090000.jpeg"_qs, true},
        {u"\u0644\u0642\u0637\u0629 \u0634\u0627\u0634\u0629 2026.png"_qs, true},
        {u"Screenshot.gif"_qs, false},
        {u"Capture.png"_qs, false},
        {u"notes-screenshot.txt"_qs, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScreenshotCaptureService::isScreenshotName(c.name), c.matches) << c.name.toStdString();
}

TEST_F(ScreenshotCaptureServiceTest, TheFirstRequestLooksBackTwoMinutes)
{
    // The limit is 120 seconds, so the file aged 130 is too old and the one aged 100 is taken.
    place(u"Screenshot old.png"_qs, 130);
    place(u"Screenshot recent.png"_qs, 100);
    auto service = make();
    const std::optional<QString> copy = capture(*service, now);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(QRegularExpression(u"/screenshot-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.png$"_qs)
                    .match(*copy)
                    .hasMatch())
        << copy->toStdString();
    QFile copied(*copy);
    copied.open(QIODevice::ReadOnly);
    EXPECT_EQ(copied.readAll(), "Screenshot recent.png");
    // Copies must not be readable by the group or by others.
    EXPECT_EQ(copied.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

TEST_F(ScreenshotCaptureServiceTest, RequestsAreSpacedAndNeverOverlap)
{
    place(u"Screenshot a.png"_qs, 10);
    auto service = make();
    ASSERT_TRUE(capture(*service, now));
    EXPECT_EQ(listings, 1);

    // Within a second: nothing, and the folder is not even listed.
    place(u"Screenshot b.png"_qs, -0.5);
    // The new file is dated half a second after the first request, so only the spacing of one
    // second keeps it from being found.
    EXPECT_FALSE(capture(*service, now.addMSecs(999)));
    EXPECT_EQ(listings, 1);

    // While a scan runs, a second request gets nothing at once.
    bool firstAnswered = false;
    // Starts with a value, so that an empty answer can be recognised as one.
    std::optional<QString> second = QStringLiteral("unanswered");
    service->captureIfNeeded(now.addSecs(2), [&](std::optional<QString>) { firstAnswered = true; });
    // Two seconds after the other request, so spacing alone would allow it. It is refused because
    // the first scan is still running, which is why nothing waits between the two calls.
    service->captureIfNeeded(now.addSecs(4), [&](std::optional<QString> path) { second = path; });
    waitFor([&] { return firstAnswered && !second.has_value(); });
    EXPECT_FALSE(second.has_value());
    EXPECT_EQ(listings, 2);
}

TEST_F(ScreenshotCaptureServiceTest, OnlyTheNewestRegularFileIsTriedAndNeverTwice)
{
    place(u"Screenshot older.png"_qs, 20);
    place(u"Screenshot newer.PNG"_qs, 10);
    // The folder has just been made and is newer than both files, but it must be passed over
    // because it is no regular file.
    QDir().mkpath(desktop() + u"/Screenshot folder.png");
    auto service = make();

    std::optional<QString> copy = capture(*service, now);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->endsWith(u".PNG"_qs)) << "the extension keeps its letters";

    // Up to two seconds after the request still counts.
    place(u"Screenshot later.png"_qs, -5.9);
    // The file is dated 5.9 seconds after now and the request comes at 4, so it lies 1.9 seconds
    // ahead and within the limit.
    copy = capture(*service, now.addSecs(4));
    ASSERT_TRUE(copy);
    QFile later(*copy);
    later.open(QIODevice::ReadOnly);
    EXPECT_EQ(later.readAll(), "Screenshot later.png");

    // The newest file is known: nothing, and the newer-than-before file
    // beside it is not tried instead.
    place(u"Screenshot between.png"_qs, -5);
    // "between" is dated 5 seconds after now, newer than the first copy but older than the file at
    // 5.9, which was already used.
    EXPECT_FALSE(capture(*service, now.addSecs(6)));
}

TEST_F(ScreenshotCaptureServiceTest, ACopyFromAnEarlierRunIsUsedAgain)
{
    place(u"Screenshot.png"_qs, 5, "pixels");
    auto first = make();
    const std::optional<QString> copy = capture(*first, now);
    ASSERT_TRUE(copy);
    first.reset();
    auto restarted = make();
    // The new service remembers nothing, yet it must return the same path and leave a single copy.
    // The source is 8 seconds old by then, well inside the first request's two minutes.
    EXPECT_EQ(capture(*restarted, now.addSecs(3)), copy);
    EXPECT_EQ(QDir(images()).entryList(QDir::Files).size(), 1);
}

// A 3 GB (sparse) file named like a screenshot is passed over by its size,
// before a byte of it is read; the newest one within the cap is taken.
TEST_F(ScreenshotCaptureServiceTest, AFileLargerThanACopiedImageIsNeverRead)
{
    place(u"Screenshot smaller.png"_qs, 20);
    const QString huge = desktop() + u"/Screenshot huge.png"_qs;
    place(u"Screenshot huge.png"_qs, 10);
    // The cast is needed because 3 shifted by 30 bits does not fit a 32-bit int.
    ASSERT_TRUE(QFile::resize(huge, qint64(3) << 30));
    {
        QFile file(huge);
        // Resizing changes the modification time, so it is set back to keep this file the newest.
        // ReadWrite is used because WriteOnly alone would cut the file to zero bytes.
        file.open(QIODevice::ReadWrite);
        file.setFileTime(now.addSecs(-10), QFileDevice::FileModificationTime);
    }
    auto service = make();
    const std::optional<QString> copy = capture(*service, now);
    ASSERT_TRUE(copy);
    QFile copied(*copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("Screenshot smaller.png"));
    // One file means that no partial copy of the large one is left behind.
    EXPECT_EQ(QDir(images()).entryList(QDir::Files).size(), 1);
}

} // namespace
