#include "SoundThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace {

// Enough for the pipelines of the players dropped last to come down, and
// well inside the grace a quit has before the process is ended anyway.
constexpr int finishLimitMs = 1000;

void finishSounds()
{
    // The players were dropped before the application object goes, their
    // media sides only queued for deletion here. Ending the thread deletes
    // them (a thread runs its deferred deletions as it ends), so no
    // pipeline still comes down, its HTTP source still reading, while the
    // process runs its exit handlers.
    QThread *sounds = SoundThread::instance();
    sounds->quit();
    sounds->wait(QDeadlineTimer(finishLimitMs));
}

} // namespace

QThread *SoundThread::instance()
{
    static QThread *sounds = [] {
        auto *started = new QThread;
        started->setObjectName(QStringLiteral("amvo-sound"));
        started->start();
        qAddPostRoutine(finishSounds);
        return started;
    }();
    return sounds;
}
