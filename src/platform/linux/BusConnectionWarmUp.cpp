#include "BusConnectionWarmUp.h"

#include <QDBusConnection>
#include <QThread>
#include <QtGlobal>

BusConnectionWarmUp::BusConnectionWarmUp()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    // The toolkit takes the first thread that asks for its thread data for
    // the main thread: this one asks before the worker can.
    QThread::currentThread();
    m_worker = std::thread([] {
        QDBusConnection::sessionBus();
        QDBusConnection::systemBus();
    });
}

BusConnectionWarmUp::~BusConnectionWarmUp()
{
    finish();
}

void BusConnectionWarmUp::finish()
{
    if (m_worker.joinable())
        m_worker.join();
}
