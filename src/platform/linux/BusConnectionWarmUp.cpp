#include "BusConnectionWarmUp.h"

#include <QDBusConnection>
#include <QThread>
#include <QtGlobal>

namespace {

void openBuses()
{
    QDBusConnection::sessionBus();
    QDBusConnection::systemBus();
}

} // namespace

BusConnectionWarmUp::BusConnectionWarmUp()
{
    // The toolkit takes the first thread that asks for its thread data for
    // the main thread: this one asks before any other can.
    QThread::currentThread();
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        openBuses();
    else
        m_worker = std::thread(openBuses);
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
