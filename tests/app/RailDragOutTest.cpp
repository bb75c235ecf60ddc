// Files dragged out of the File Tray card of the real rail into another
// application: the rail stays open however long the drag lasts (here held
// two seconds outside the panel), the drop arrives as a copy, and the rail
// folds away as usual afterwards.
#include "AmvoSession.h"
#include "Monkey.h"
#include "PrivateDesktop.h"
#include "SeededHome.h"
#include "Slowdown.h"
#include "XTestInput.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

bool stateSays(TestHookClient &hook, const char *key)
{
    const std::optional<QJsonObject> state = hook.command(QStringLiteral("state"));
    return state && state->value(QLatin1StringView(key)).toBool();
}

TEST(RailDragOutTest, AFileHeldOutsideTheRailForTwoSecondsLandsAndTheRailStaysMeanwhile)
{
    QTemporaryDir folder;
    SeededHome home(folder.path() + QStringLiteral("/home"));
    ASSERT_TRUE(home.write({}));
    const QString file = home.heldFiles().first();

    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start()) << qPrintable(desktop.error());
    AmvoSession amvo(home, desktop.display(), QStringLiteral(AMVO_BINARY));
    ASSERT_TRUE(amvo.start()) << qPrintable(amvo.error());
    TestHookClient &hook = amvo.hook();
    ASSERT_TRUE(hook.command(QStringLiteral("holdFiles"), {{QStringLiteral("paths"), QJsonArray{file}}}));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(desktop.display()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess receiver;
    receiver.setProcessEnvironment(environment);
    receiver.start(QStringLiteral(AMVO_FILE_DROP_RECEIVER),
                   {QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("400"), QStringLiteral("400")});
    ASSERT_TRUE(receiver.waitForStarted());
    QByteArray output;
    const auto read = [&] { output += receiver.readAllStandardOutput(); };
    QDeadlineTimer ready(scaledMs(20000));
    while (!output.contains("ready") && !ready.hasExpired()) {
        receiver.waitForReadyRead(200);
        read();
    }
    ASSERT_TRUE(output.contains("ready"));

    XTestInput input(desktop.display());
    Monkey look(hook, input, 0);
    // Opened as from the tray menu, which holds the rail open a few seconds
    // for the pointer to arrive over it. On a busy machine the hold can run
    // out before the pointer is there and the rail folds away: it is opened
    // again, the pointer now waiting where it opens.
    std::optional<QRect> source;
    QRect panel;
    const QDeadlineTimer opening(scaledMs(30000));
    while (!(source && stateSays(hook, "expanded"))) {
        ASSERT_FALSE(opening.hasExpired()) << (source ? "the rail did not stay open" : "no File Tray row on screen");
        if (!stateSays(hook, "expanded")) {
            ASSERT_TRUE(hook.command(QStringLiteral("openModule"), {{QStringLiteral("module"), QStringLiteral("fileTray")}}));
        }
        source.reset();
        const std::optional<QList<Monkey::Window>> windows = look.settledWindows();
        ASSERT_TRUE(windows);
        for (const Monkey::Window &window : *windows) {
            if (window.role != u"rail")
                continue;
            panel = window.geometry;
            input.move(panel.center());
            for (const Monkey::Control &control : window.controls) {
                if (control.className == u"FileTrayDragSource" && control.visible.height() > 20)
                    source = control.visible;
            }
        }
        if (!source)
            QThread::msleep(100);
    }

    // Press on the row and move past the threshold until the drag runs.
    const QPoint from = source->center();
    input.move(from);
    input.press(XTestInput::left);
    input.sync();
    QDeadlineTimer started(scaledMs(15000));
    int wiggle = 0;
    while (!stateSays(hook, "draggingFromRail") && !started.hasExpired()) {
        input.move(from + QPoint(6 + wiggle++ % 3, 2));
        QThread::msleep(50);
    }
    ASSERT_TRUE(stateSays(hook, "draggingFromRail")) << "the drag did not begin";

    // Out of the panel and over the other application, held there.
    const QPoint target(400, 500);
    input.glide(input.pointer(), target, 20);
    QElapsedTimer held;
    held.start();
    bool stayedOpen = true;
    while (held.elapsed() < 2000) {
        input.move(target + QPoint(held.elapsed() / 100 % 2, 0));
        QThread::msleep(100);
        stayedOpen = stayedOpen && stateSays(hook, "expanded");
    }
    EXPECT_TRUE(stayedOpen) << "the rail folded away during the drag";
    input.release(XTestInput::left);
    input.sync();

    QDeadlineTimer dropped(scaledMs(20000));
    while (!output.contains("action") && !dropped.hasExpired()) {
        receiver.waitForReadyRead(200);
        read();
    }
    receiver.waitForFinished(scaledMs(5000));
    read();
    EXPECT_TRUE(output.contains(QByteArray(QByteArray("dropped ") + QUrl::fromLocalFile(file).toString().toUtf8())))
        << output.toStdString();
    EXPECT_TRUE(output.contains("action copy")) << output.toStdString();
    ASSERT_TRUE(amvo.isRunning()) << qPrintable(amvo.faultReports().join(u'\n'));
    EXPECT_FALSE(stateSays(hook, "draggingFromRail"));

    // Afterwards the rail folds away as the pointer is elsewhere.
    input.move(target + QPoint(5, 5));
    QDeadlineTimer folded(scaledMs(20000));
    while (stateSays(hook, "expanded") && !folded.hasExpired())
        QThread::msleep(100);
    EXPECT_FALSE(stateSays(hook, "expanded")) << "the rail stayed open after the drop";

    EXPECT_EQ(amvo.terminate(60000), std::optional<int>(0));
    EXPECT_TRUE(amvo.faultReports().isEmpty()) << qPrintable(amvo.faultReports().join(u'\n'));
}

} // namespace
