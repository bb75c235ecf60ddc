#pragma once

#include "Slowdown.h"
#include "app/SingleInstanceLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// The real program in a home of its own: private data, settings, cache and
// runtime folders, so a test never touches the user's and copies never meet.
class AmvoProcessHarness
{
public:
    AmvoProcessHarness()
    {
        QDir().mkpath(runtime());
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString home() const { return m_home.path(); }
    QString runtime() const { return m_home.path() + u"/run"; }
    QString records() const { return m_home.path() + u"/data/Amvo"; }
    // Beside the data folder, whatever the runtime folder is.
    QString lockFile() const { return m_home.path() + u"/data/local.kervo.tovik.lock"; }

    // platform: the Qt platform the program draws on ("offscreen", or
    // "xcb" on the test's X server when it must share the clipboard).
    // runtimeFolder: empty for the home's own, none to leave it unset.
    std::unique_ptr<QProcess> start(const QString &platform = QStringLiteral("offscreen"),
                                    const std::optional<QString> &runtimeFolder = QString()) const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home());
        if (!runtimeFolder)
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        else
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder->isEmpty() ? runtime() : *runtimeFolder);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home() + u"/data");
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + u"/config");
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home() + u"/cache");
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(AMVO_BINARY), {});
        EXPECT_TRUE(process->waitForStarted(scaledMs(10000)));
        return process;
    }

    // Running means holding the lock: signals are handled from before the
    // lock is taken, and the state starts before the event loop runs.
    bool waitUntilRunning(QProcess &process) const { return waitUntilRunning(process, lockFile()); }
    bool waitUntilRunning(QProcess &process, const QString &lock) const
    {
        const QDeadlineTimer deadline(scaledMs(20000));
        while (!deadline.hasExpired()) {
            if (process.state() != QProcess::Running)
                return false;
            SingleInstanceLock probe(lock);
            if (QFileInfo::exists(lock) && probe.acquire().status == SingleInstanceLock::Status::heldElsewhere)
                return true;
            probe.release();
            QThread::msleep(20);
        }
        return false;
    }

private:
    QTemporaryDir m_home;
};
