#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <vector>

// Takes every call to every object of its connection and answers none: a
// service that owns its name and hangs. The callers' calls run out of time.
class SilentBusObject : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override
    {
        ++calls;
        return true;
    }

    std::atomic_int calls = 0;
};

// Serves fake D-Bus services from a thread of their own, each on a
// connection of its own, so that an adapter under test may block on a call
// from the test's thread and still be answered.
class BusServiceThread
{
public:
    explicit BusServiceThread(QDBusConnection::BusType bus = QDBusConnection::SessionBus) : m_bus(bus)
    {
        m_thread.start();
    }
    ~BusServiceThread()
    {
        // Wait until the bus has dropped every name, so the next test
        // starts from an empty bus.
        QDBusServiceWatcher watcher;
        const QDBusConnection client = m_bus == QDBusConnection::SystemBus ? QDBusConnection::systemBus()
                                                                           : QDBusConnection::sessionBus();
        watcher.setConnection(client);
        watcher.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        watcher.setWatchedServices(m_busNames);
        QEventLoop loop;
        const auto allGone = [this, client] {
            for (const QString &busName : m_busNames) {
                if (client.interface()->isServiceRegistered(busName))
                    return false;
            }
            return true;
        };
        QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, &loop, [&] {
            if (allGone())
                loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit); // a guard, not a timing assumption
        for (const QString &name : m_connections)
            QDBusConnection::disconnectFromBus(name);
        if (!allGone())
            loop.exec();
        // Each object ends in its own thread, where QtDBus watches it.
        for (std::unique_ptr<QObject> &object : m_objects) {
            QObject *raw = object.release();
            QMetaObject::invokeMethod(raw, [raw] { delete raw; }, Qt::BlockingQueuedConnection);
        }
        m_thread.quit();
        m_thread.wait();
    }
    BusServiceThread(const BusServiceThread &) = delete;
    BusServiceThread &operator=(const BusServiceThread &) = delete;

    // A new connection to the bus that owns the given names.
    QDBusConnection connect(const QStringList &busNames)
    {
        const QString name = QStringLiteral("fake-service-%1").arg(m_connections.size());
        m_connections.append(name);
        QDBusConnection connection = QDBusConnection::connectToBus(m_bus, name);
        for (const QString &busName : busNames) {
            connection.registerService(busName);
            m_busNames.append(busName);
        }
        return connection;
    }

    // Serves the object at path on the connection, from the service thread.
    template <typename T>
    T *serve(QDBusConnection connection, const QString &path, std::unique_ptr<T> object,
             QDBusConnection::RegisterOptions options = QDBusConnection::ExportAllContents
                                                        | QDBusConnection::ExportAdaptors)
    {
        object->moveToThread(&m_thread);
        T *raw = object.get();
        // From the object's own thread, where QtDBus attaches its helpers.
        QMetaObject::invokeMethod(
            raw, [connection, path, raw, options]() mutable { connection.registerObject(path, raw, options); },
            Qt::BlockingQueuedConnection);
        m_objects.push_back(std::move(object));
        return raw;
    }

    // Serves an object that takes every message for the path and the
    // paths below it, from the service thread.
    template <typename T>
    T *serveVirtually(QDBusConnection connection, const QString &path, std::unique_ptr<T> object)
    {
        object->moveToThread(&m_thread);
        T *raw = object.get();
        QMetaObject::invokeMethod(
            raw, [connection, path, raw]() mutable { connection.registerVirtualObject(path, raw, QDBusConnection::SubPath); },
            Qt::BlockingQueuedConnection);
        m_objects.push_back(std::move(object));
        return raw;
    }

    // Serves a silent object under every path of the connection.
    SilentBusObject *serveSilently(QDBusConnection connection)
    {
        return serveVirtually(std::move(connection), QStringLiteral("/"), std::make_unique<SilentBusObject>());
    }

private:
    const QDBusConnection::BusType m_bus;
    QThread m_thread;
    QStringList m_connections;
    QStringList m_busNames;
    std::vector<std::unique_ptr<QObject>> m_objects;
};
