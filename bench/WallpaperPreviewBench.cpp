// What the Wallpapers card's preview costs the workers while the rail is
// opened and closed over a picture: each round makes the preview, shows it
// for a moment and throws it away, as closing the rail or switching cards
// does. Reports the CPU time of the threads other than the main one (the
// decodes) and how many decodes began (a file refused by its size counts:
// it is looked at, not read), for a gigabyte that only calls itself a
// photo and for a real photo.
#include "cards/wallpapers/WallpaperPreview.h"
#include "core/WorkerPool.h"
#include "services/ImageDecodeQueue.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThreadPool>

#include <sys/resource.h>

#include <cstdio>

namespace {

double seconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The CPU time of every thread but the calling (main) one.
double workerSeconds()
{
    return seconds(RUSAGE_SELF) - seconds(RUSAGE_THREAD);
}

QByteArray jpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 120));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

void openAndClose(const char *label, const QString &path, int rounds)
{
    const quint64 startedBefore = ImageDecodeQueue::shared().decodesStarted();
    const double cpuBefore = workerSeconds();
    QElapsedTimer wall;
    wall.start();
    for (int round = 0; round < rounds; ++round) {
        auto *preview = new WallpaperPreview(214, 18);
        preview->resize(282, 214);
        preview->setPicture(QUrl::fromLocalFile(path));
        preview->show();
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 150)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        delete preview;
    }
    WorkerPool::shared().waitForDone();
    QApplication::processEvents();
    std::printf("%-20s %2d rounds: %6.2f s of worker CPU, %5lld ms, %llu decodes begun\n", label, rounds,
                workerSeconds() - cpuBefore, wall.elapsed(),
                static_cast<unsigned long long>(ImageDecodeQueue::shared().decodesStarted() - startedBefore));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;

    // Half of a real photo's bytes, then a sparse gigabyte: a decoder that
    // gets at it reads and scans all of it.
    QFile huge(folder.filePath(QStringLiteral("huge.jpg")));
    huge.open(QIODevice::WriteOnly);
    const QByteArray start = jpeg(QSize(640, 480));
    huge.write(start.left(start.size() / 2));
    huge.resize(qint64(1) << 30);
    huge.close();
    openAndClose("1 GB .jpg", huge.fileName(), 10);

    QFile photo(folder.filePath(QStringLiteral("photo.jpg")));
    photo.open(QIODevice::WriteOnly);
    photo.write(jpeg(QSize(6000, 4000)));
    photo.close();
    openAndClose("6000 x 4000 photo", photo.fileName(), 10);
    return 0;
}
