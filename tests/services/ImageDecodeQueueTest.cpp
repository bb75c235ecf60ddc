// Decodes for the views: one file decoded at most once at a time, asks
// for a picture under way joined to it, and asks withdrawn dropping what
// has not begun.
#include "WaitFor.h"
#include "services/ImageDecodeQueue.h"

#include <QSemaphore>
#include <QThreadPool>

#include <atomic>

#include <gtest/gtest.h>

namespace {

struct ImageDecodeQueueTest : testing::Test
{
    ImageDecodeQueueTest() { pool.setMaxThreadCount(2); }
    ~ImageDecodeQueueTest() override
    {
        gate.release(1000);
        poolHold.release(1000);
        pool.waitForDone();
    }

    // A decode that counts itself, notes how many of it run at once and
    // ends when the test opens the gate.
    ImageDecodeQueue::Decode held(QColor colour)
    {
        return [this, colour] {
            const int now = ++running;
            int seen = mostAtOnce.load();
            while (now > seen && !mostAtOnce.compare_exchange_weak(seen, now)) {
            }
            ++decodes;
            gate.acquire();
            --running;
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(colour);
            return image;
        };
    }

    // Keeps every worker of the pool busy until releasePool().
    void holdPool()
    {
        for (int n = 0; n < pool.maxThreadCount(); ++n)
            pool.start([this] { poolHold.acquire(); });
    }
    void releasePool() { poolHold.release(pool.maxThreadCount()); }

    QThreadPool pool;
    ImageDecodeQueue queue{pool};
    QSemaphore gate;
    QSemaphore poolHold;
    std::atomic<int> decodes = 0;
    std::atomic<int> running = 0;
    std::atomic<int> mostAtOnce = 0;
    QObject receiver;
};

TEST_F(ImageDecodeQueueTest, AskingAgainForAFileUnderWayJoinsItsDecode)
{
    const QString file = QStringLiteral("/pictures/a.jpg");
    QList<QColor> answers;
    const auto note = [&](const QImage &image) { answers.append(image.pixelColor(0, 0)); };
    queue.request(file, QStringLiteral("100"), held(Qt::red), &receiver, note);
    ASSERT_TRUE(waitFor([&] { return decodes == 1; }));
    // The same picture again, and once more after the first ask was
    // withdrawn (a card hidden and shown while its decode runs): one decode.
    const auto withdrawn = queue.request(file, QStringLiteral("100"), held(Qt::red), &receiver, note);
    queue.withdraw(withdrawn);
    queue.request(file, QStringLiteral("100"), held(Qt::red), &receiver, note);
    // Another size of the same file waits for it; another file does not.
    queue.request(file, QStringLiteral("50"), held(Qt::blue), &receiver, note);
    queue.request(QStringLiteral("/pictures/b.jpg"), QStringLiteral("100"), held(Qt::green), &receiver, note);
    ASSERT_TRUE(waitFor([&] { return decodes == 2; }));
    EXPECT_EQ(queue.pendingCount(), 3);

    gate.release(3);
    ASSERT_TRUE(waitFor([&] { return answers.size() == 4; }));
    EXPECT_EQ(decodes, 3);
    EXPECT_EQ(queue.decodesStarted(), 3u);
    // Never two decodes of a.jpg at once: the only overlap was b.jpg's.
    EXPECT_EQ(mostAtOnce, 2);
    EXPECT_EQ(answers.count(QColor(Qt::red)), 2);
    EXPECT_EQ(answers.count(QColor(Qt::blue)), 1);
    EXPECT_EQ(answers.count(QColor(Qt::green)), 1);
    EXPECT_EQ(queue.pendingCount(), 0);
}

TEST_F(ImageDecodeQueueTest, AWithdrawnAskIsDroppedBeforeItBeginsAndIgnoredAfter)
{
    int answers = 0;
    const auto note = [&](const QImage &) { ++answers; };

    // Queued behind busy workers, then withdrawn: never decoded.
    holdPool();
    const auto queued = queue.request(QStringLiteral("/a.jpg"), QStringLiteral("1"), held(Qt::red), &receiver, note);
    // Waiting its turn behind a decode of the same file, then withdrawn.
    const auto first = queue.request(QStringLiteral("/b.jpg"), QStringLiteral("1"), held(Qt::red), &receiver, note);
    const auto second = queue.request(QStringLiteral("/b.jpg"), QStringLiteral("2"), held(Qt::red), &receiver, note);
    EXPECT_EQ(queue.pendingCount(), 3);
    queue.withdraw(queued);
    queue.withdraw(first);
    queue.withdraw(second);
    queue.withdraw(second); // twice is harmless
    EXPECT_EQ(queue.pendingCount(), 0);
    releasePool();
    pool.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(decodes, 0);
    EXPECT_EQ(queue.decodesStarted(), 0u);

    // Withdrawn while it runs: it ends, and its picture goes nowhere.
    const auto underWay = queue.request(QStringLiteral("/c.jpg"), QStringLiteral("1"), held(Qt::red), &receiver, note);
    ASSERT_TRUE(waitFor([&] { return decodes == 1; }));
    queue.withdraw(underWay);
    // A receiver gone before the answer gets none either.
    auto shortLived = std::make_unique<QObject>();
    queue.request(QStringLiteral("/d.jpg"), QStringLiteral("1"), held(Qt::red), shortLived.get(), note);
    ASSERT_TRUE(waitFor([&] { return decodes == 2; }));
    shortLived.reset();
    gate.release(2);
    pool.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, 0);

    // The file is decoded anew for the next ask.
    queue.request(QStringLiteral("/c.jpg"), QStringLiteral("1"), held(Qt::red), &receiver, note);
    gate.release();
    ASSERT_TRUE(waitFor([&] { return answers == 1; }));
    EXPECT_EQ(decodes, 3);
}

} // namespace
