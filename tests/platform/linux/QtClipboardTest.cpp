/*
 * Runs copies through the toolkit's clipboard one at a time: each is set, seen by the wrapper as a
 * moved change count, then offered to the service, whose answer arrives through a callback. The
 * three copies share one clipboard and one service, so they must stay in sequence.
 */
#include "FakeClock.h"
#include "WaitFor.h"
#include "platform/linux/QtClipboard.h"
#include "services/ClipboardService.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace {

// The application's real clipboard (offscreen platform): what a password
// manager copies never reaches the history; ordinary copies and images do.
TEST(QtClipboardTest, PasswordManagerCopiesAreSkippedOthersAreCaptured)
{
    QtClipboard clipboard;
    FakeClock clock;
    QTemporaryDir folder;
    ClipboardService service(clipboard, folder.path(), clock, [] { return QStringList(); });
    QClipboard *system = QGuiApplication::clipboard();

    auto copy = [&](QMimeData *mime) {
        // Read before the copy is made, so the wait below cannot mistake the new count for the old
        // one.
        const int before = clipboard.changeCount();
        system->setMimeData(mime, QClipboard::Clipboard);
        waitFor([&] { return clipboard.changeCount() != before; });
        // The outer optional says whether the callback has run, the inner one whether it brought
        // an item. It is shared with the callback, which may then outlive this call without
        // writing to a dead local.
        auto answer = std::make_shared<std::optional<std::optional<ClipboardCaptureResult>>>();
        service.captureLatestIfNeeded([answer](std::optional<ClipboardCaptureResult> result) { *answer = result; });
        waitFor([&] {
            service.waitForImageWork();
            return answer->has_value();
        });
        return answer->value_or(std::nullopt);
    };

    auto *secret = new QMimeData;
    secret->setText(QStringLiteral("correct horse battery staple"));
    secret->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    EXPECT_FALSE(copy(secret).has_value());

    auto *plain = new QMimeData;
    plain->setText(QStringLiteral("meeting notes"));
    const auto text = copy(plain);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->item.kind, ClipboardItemKind::text);
    EXPECT_EQ(text->item.value, QStringLiteral("meeting notes"));

    auto *picture = new QMimeData;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    picture->setImageData(image);
    const auto captured = copy(picture);
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->item.kind, ClipboardItemKind::image);
    // An image item's value is a file path, so loading it proves the picture was written out at 4
    // by 3.
    EXPECT_EQ(QImage(captured->item.value).size(), QSize(4, 3));
}

} // namespace
