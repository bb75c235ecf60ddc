// Copying a history entry back onto the real X11 clipboard: another client
// sees the entry in the formats desktop applications paste, and the
// history's own poll does not take the copy for new content.
#include "state/AppState.h"

#include "AppStateTestAccess.h"
#include "FakePlatform.h"
#include "WaitFor.h"
#include "platform/linux/QtClipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>

#include <gtest/gtest.h>

#include <iostream>

namespace {

const char *readerVariable = "AMVO_CLIPBOARD_READER";

// Runs this program again as a second X client that prints what the
// clipboard offers, one line per format, then the content of some of them.
QStringList readInAnotherClient()
{
    QProcess reader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(readerVariable), QStringLiteral("1"));
    reader.setProcessEnvironment(environment);
    reader.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=ClipboardCopyBackX11Test.ReaderPrintsTheClipboard")});
    // Our event loop must run meanwhile: we own the selection and answer
    // the reader's requests.
    EXPECT_TRUE(waitFor([&] { return reader.state() == QProcess::NotRunning; }, 30000));
    QStringList lines;
    for (const QString &line : QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(u"clipboard "))
            lines.append(line.mid(10));
    }
    return lines;
}

ClipboardItem entry(ClipboardItemKind kind, const QString &path)
{
    ClipboardItem item;
    item.id = QUuid::createUuid();
    item.kind = kind;
    item.title = QStringLiteral("entry");
    item.value = path;
    item.filePath = path;
    item.dateAdded = QDateTime::currentDateTimeUtc();
    return item;
}

TEST(ClipboardCopyBackX11Test, ReaderPrintsTheClipboard)
{
    if (qEnvironmentVariableIsEmpty(readerVariable))
        GTEST_SKIP() << "runs as the second client only";
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    ASSERT_NE(mime, nullptr);
    for (const QString &format : mime->formats())
        std::cout << "clipboard type " << format.toStdString() << '\n';
    const QImage image = QImage::fromData(mime->data(QStringLiteral("image/png")), "PNG");
    if (!image.isNull())
        std::cout << "clipboard png " << image.width() << 'x' << image.height() << '\n';
    for (const QUrl &url : mime->urls())
        std::cout << "clipboard url " << url.toString().toStdString() << '\n';
    const QByteArray copied = mime->data(QStringLiteral("x-special/gnome-copied-files"));
    if (!copied.isEmpty())
        std::cout << "clipboard gnome " << QString::fromUtf8(copied).replace(u'\n', u'|').toStdString() << '\n';
    std::cout.flush();
}

TEST(ClipboardCopyBackX11Test, CopiedBackEntriesReachOtherClientsAndAreNotCapturedAgain)
{
    if (!qEnvironmentVariableIsEmpty(readerVariable))
        GTEST_SKIP() << "the reader only reads";
    QtClipboard clipboard;
    FakePlatform platform;
    PlatformPorts ports = platform.ports();
    ports.clipboard = &clipboard;
    AppState state(ports);
    state.start();
    state.tick();

    const QString picture = QDir::homePath() + QStringLiteral("/picture.png");
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture, "PNG"));

    state.copyClipboardItem(entry(ClipboardItemKind::image, picture));
    AppStateTestAccess::settle(state); // decoded off the main thread
    QStringList seen = readInAnotherClient();
    EXPECT_TRUE(seen.contains(QStringLiteral("type image/png"))) << seen.join(u'\n').toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("png 8x6"))) << seen.join(u'\n').toStdString();
    QCoreApplication::processEvents();
    state.tick();
    EXPECT_TRUE(state.clipboardItems().isEmpty());

    const QString document = QDir::homePath() + QStringLiteral("/report.pdf");
    QFile(document).open(QIODevice::WriteOnly);
    state.copyClipboardItem(entry(ClipboardItemKind::file, document));
    seen = readInAnotherClient();
    const QString url = QUrl::fromLocalFile(document).toString();
    EXPECT_TRUE(seen.contains(QStringLiteral("type text/uri-list"))) << seen.join(u'\n').toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("type x-special/gnome-copied-files")));
    EXPECT_TRUE(seen.contains(u"url " + url));
    EXPECT_TRUE(seen.contains(u"gnome copy|" + url));
    QCoreApplication::processEvents();
    state.tick();
    EXPECT_TRUE(state.clipboardItems().isEmpty());
    // Not even read: the history knew the copies for its own.
    EXPECT_EQ(clipboard.x11Reader(), nullptr);

    // A copy made outside the history afterwards is captured as usual.
    QClipboard *system = QGuiApplication::clipboard();
    auto *copied = new QMimeData;
    copied->setText(QStringLiteral("typed elsewhere"));
    system->setMimeData(copied, QClipboard::Clipboard);
    QCoreApplication::processEvents();
    state.tick();
    // Read by a connection of its own, which this process answers.
    ASSERT_TRUE(waitFor([&] { return state.clipboardItems().size() == 1; }));
    EXPECT_EQ(state.clipboardItems()[0].value, QStringLiteral("typed elsewhere"));
}

} // namespace
