// A file row dragged out of the File Tray card with the real pointer (XTest
// on the X server) lands in another application's window, which receives
// the file's address offered as a copy.
#include "CardStateFixture.h"
#include "Slowdown.h"

#include "cards/filetray/FileTrayCard.h"
#include "cards/filetray/FileTrayDragSource.h"
#include "cards/filetray/FileTrayRow.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

// The X server may drop input faked by a client that leaves before the
// server has read it: a round trip makes sure it has.
void leaveAfterServerRead(xcb_connection_t *connection)
{
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
}

void fakeInput(uint8_t type, uint8_t detail, QPoint at)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, root, int16_t(at.x()), int16_t(at.y()), 0);
    leaveAfterServerRead(connection);
}

// Pointer moves and button presses sent from a thread of their own, so they
// keep coming while the drag's own event loop runs in the main thread. Past
// the drag threshold it waits for the drag to begin before it moves on to
// the target, and over the target it waits for the receiver to take the
// drag before it lets go (a release before the receiver's answer cancels
// the drag), however slowly the machine runs.
class FakePointer final : public QThread
{
public:
    FakePointer(QPoint from, QPoint to, const std::atomic<bool> &dragStarted, const std::atomic<bool> &taken)
        : m_from(from)
        , m_to(to)
        , m_dragStarted(dragStarted)
        , m_taken(taken)
    {
    }

protected:
    void run() override
    {
        xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        auto fake = [&](uint8_t type, uint8_t detail, QPoint at) {
            xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, root, int16_t(at.x()), int16_t(at.y()), 0);
            xcb_flush(connection);
        };
        fake(XCB_MOTION_NOTIFY, 0, m_from);
        msleep(100);
        fake(XCB_BUTTON_PRESS, 1, m_from);
        msleep(100);
        for (int step = 1; step <= 30; ++step) {
            fake(XCB_MOTION_NOTIFY, 0, m_from + (m_to - m_from) * step / 30);
            msleep(25);
            for (int wait = 0; step == 2 && !m_dragStarted && wait < 400; ++wait) {
                fake(XCB_MOTION_NOTIFY, 0, m_from + (m_to - m_from) * step / 30 + QPoint(wait % 2, 0));
                msleep(25);
            }
        }
        // Moves over the target until it has taken the drag, and a few more
        // so that its answer is back with the source.
        for (int wiggle = 0; !m_taken && wiggle < 400; ++wiggle) {
            fake(XCB_MOTION_NOTIFY, 0, m_to + QPoint(wiggle % 2, 0));
            msleep(60);
        }
        for (int wiggle = 0; wiggle < 6; ++wiggle) {
            fake(XCB_MOTION_NOTIFY, 0, m_to + QPoint(wiggle % 2, 0));
            msleep(60);
        }
        fake(XCB_BUTTON_RELEASE, 1, m_to);
        leaveAfterServerRead(connection);
    }

private:
    QPoint m_from;
    QPoint m_to;
    const std::atomic<bool> &m_dragStarted;
    const std::atomic<bool> &m_taken;
};

} // namespace

class FileTrayDragOutX11Test : public CardStateFixture
{
};

TEST_F(FileTrayDragOutX11Test, ARowDraggedOutGivesTheReceiverTheFile)
{
    QTemporaryDir files;
    const QString path = files.path() + QStringLiteral("/Quarterly report.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    FileTrayItem item;
    item.id = QUuid::createUuid();
    item.url = QUrl::fromLocalFile(path);
    item.dateAdded = platform.clock.now();
    state->setFileTrayItems({item});

    FileTrayCard card(*state);
    card.setWindowFlag(Qt::FramelessWindowHint);
    card.setGeometry(40, 40, 320, 700);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card, scaledMs(5000)));
    ASSERT_EQ(card.trayRows().size(), 1);

    QProcess receiver;
    receiver.start(QStringLiteral(AMVO_FILE_DROP_RECEIVER),
                   {QStringLiteral("700"), QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("300")});
    ASSERT_TRUE(receiver.waitForStarted());
    QByteArray output;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            output += receiver.readAllStandardOutput();
            return output.contains("ready");
        },
        scaledMs(10000)));

    // Read as it comes, also while the drag's own loop runs.
    std::atomic<bool> taken = false;
    QObject::connect(&receiver, &QProcess::readyReadStandardOutput, [&] {
        output += receiver.readAllStandardOutput();
        if (output.contains("over"))
            taken = true;
    });

    FileTrayRow *row = card.trayRows().first();
    std::atomic<bool> dragStarted = false;
    row->dragSource()->setLauncher([&](QMimeData *data, const QPixmap &picture, const QPoint &hotSpot) {
        dragStarted = true;
        FileTrayDragSource::startSystemDrag(row->dragSource(), data, picture, hotSpot);
    });
    // Should the drop never come, the drag's own loop is ended by Escape
    // rather than left waiting for ever.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        fakeInput(XCB_BUTTON_RELEASE, 1, QPoint(850, 350));
        fakeInput(XCB_KEY_PRESS, 9, QPoint(850, 350)); // Escape on the usual keymap
        fakeInput(XCB_KEY_RELEASE, 9, QPoint(850, 350));
    });
    watchdog.start(40000);
    const QPoint from = row->mapToGlobal(QPoint(row->width() / 3, row->height() / 2));
    FakePointer pointer(from, QPoint(850, 350), dragStarted, taken);
    pointer.start();
    const bool dropped = QTest::qWaitFor(
        [&] {
            output += receiver.readAllStandardOutput();
            return output.contains("action");
        },
        scaledMs(45000));
    pointer.wait();
    receiver.waitForFinished(scaledMs(3000));
    output += receiver.readAllStandardOutput();
    ASSERT_TRUE(dropped) << output.toStdString();
    EXPECT_TRUE(output.contains(QByteArray(QByteArray("dropped ") + QUrl::fromLocalFile(path).toString().toUtf8()))) << output.toStdString();
    EXPECT_TRUE(output.contains("action copy")) << output.toStdString();
    // A drag is no click: the row's selection did not change.
    EXPECT_TRUE(state->selectedFileTrayIDs().isEmpty());
}
