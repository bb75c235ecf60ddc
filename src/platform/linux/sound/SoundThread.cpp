#include "SoundThread.h"

#include <QThread>

QThread *SoundThread::instance()
{
    // Never ended: players may be held until the process ends.
    static QThread *sounds = [] {
        auto *started = new QThread;
        started->setObjectName(QStringLiteral("amvo-sound"));
        started->start();
        return started;
    }();
    return sounds;
}
