// A second application for the drag-out test: one window at the geometry
// given as x y width height, taking drops of files. It prints "ready" once
// shown, "over" once a drag of files has been accepted over it, then each
// dropped address on a line of its own, and quits after the first drop.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class DropTarget final : public QWidget
{
public:
    DropTarget() { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        if (!event->mimeData()->hasUrls())
            return;
        event->acceptProposedAction();
        if (!m_saidOver) {
            m_saidOver = true;
            std::printf("over\n");
            std::fflush(stdout);
        }
    }
    void dropEvent(QDropEvent *event) override
    {
        for (const QUrl &url : event->mimeData()->urls())
            std::printf("dropped %s\n", qPrintable(url.toString()));
        std::printf("action %s\n", event->dropAction() == Qt::CopyAction ? "copy" : "other");
        std::fflush(stdout);
        event->acceptProposedAction();
        QTimer::singleShot(0, qApp, &QApplication::quit);
    }

private:
    bool m_saidOver = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc < 5)
        return 2;
    DropTarget target;
    target.setWindowFlag(Qt::FramelessWindowHint);
    target.setGeometry(QString::fromLocal8Bit(argv[1]).toInt(), QString::fromLocal8Bit(argv[2]).toInt(),
                       QString::fromLocal8Bit(argv[3]).toInt(), QString::fromLocal8Bit(argv[4]).toInt());
    target.show();
    QTimer::singleShot(200, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    // Never outlive a test that went wrong.
    QTimer::singleShot(90000, qApp, &QApplication::quit);
    return application.exec();
}
