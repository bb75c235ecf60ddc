// The program killed outright (SIGKILL: a crash, the out-of-memory killer, a
// power cut of the session) while it records a clipboard that changes fast.
// Whenever it dies, what it had saved must be whole and must load again.
#include "AmvoProcessHarness.h"
#include "Slowdown.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <csignal>

namespace {

// Serves the clipboard for a while, changing it every 120 ms: texts, and
// now and then an image. The X clipboard is served by its owner, so this
// process keeps its event loop running meanwhile.
int feedClipboard(int round, int milliseconds, QRandomGenerator &random)
{
    QElapsedTimer elapsed;
    elapsed.start();
    int copies = 0;
    QElapsedTimer sinceCopy;
    sinceCopy.start();
    while (elapsed.elapsed() < milliseconds) {
        if (sinceCopy.elapsed() >= 120) {
            sinceCopy.restart();
            if (random.bounded(5) == 0) {
                QImage image(24, 24, QImage::Format_RGB32);
                image.fill(QColor::fromRgb(random.generate()));
                QApplication::clipboard()->setImage(image);
            } else {
                QApplication::clipboard()->setText(QStringLiteral("kill-%1-%2 copied text").arg(round).arg(copies));
            }
            ++copies;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return copies;
}

// Every record file there is parses whole, and no damaged copy was set
// aside; the clipboard history's values, newest first.
QStringList checkRecords(const AmvoProcessHarness &amvo)
{
    QStringList values;
    const QDir folder(amvo.records());
    for (const QFileInfo &file : folder.entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile in(file.filePath());
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(in.readAll(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << qPrintable(file.fileName()) << " is partial";
        if (file.fileName() == u"clipboardItems.json") {
            for (const QJsonValue &item : document.array())
                values += item.toObject().value(QStringLiteral("value")).toString();
        }
    }
    EXPECT_TRUE(folder.entryList({QStringLiteral("*damaged*")}, QDir::AllEntries).isEmpty());
    return values;
}

TEST(AmvoKillTest, RecordsSurviveKillsAtRandomMoments)
{
    AmvoProcessHarness amvo;
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);

    constexpr int rounds = 15;
    constexpr int historyLimit = 20;
    QString newestSaved;
    int roundsWithCaptures = 0;
    for (int round = 0; round < rounds; ++round) {
        auto process = amvo.start(QStringLiteral("xcb"));
        ASSERT_TRUE(amvo.waitUntilRunning(*process)) << "round " << round;
        feedClipboard(round, 1500 + int(random.bounded(3000)), random);
        ::kill(pid_t(process->processId()), SIGKILL);
        ASSERT_TRUE(process->waitForFinished(scaledMs(10000)));

        const QStringList values = checkRecords(amvo);
        // What a finished save held is still there, unless enough newer
        // copies pushed it out of the history.
        if (!newestSaved.isEmpty() && values.size() < historyLimit) {
            EXPECT_TRUE(values.contains(newestSaved)) << "round " << round << " lost " << qPrintable(newestSaved);
        }
        if (!values.isEmpty() && values.first() != newestSaved) {
            newestSaved = values.first();
            ++roundsWithCaptures;
        }
    }
    // The clipboard was really recorded, not just left alone.
    EXPECT_GE(roundsWithCaptures, rounds / 3);

    // A last, orderly run loads what the kills left and keeps it.
    auto last = amvo.start(QStringLiteral("xcb"));
    ASSERT_TRUE(amvo.waitUntilRunning(*last));
    QThread::msleep(500);
    ::kill(pid_t(last->processId()), SIGTERM);
    ASSERT_TRUE(last->waitForFinished(scaledMs(20000)));
    EXPECT_EQ(last->exitCode(), 0);
    const QStringList values = checkRecords(amvo);
    EXPECT_TRUE(values.contains(newestSaved));
    const QStringList leftovers =
        QDir(amvo.records()).entryList({QStringLiteral(".*tmp*")}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(leftovers.isEmpty()) << qPrintable(leftovers.join(u' '));
}

} // namespace
