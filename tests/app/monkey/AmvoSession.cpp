#include "AmvoSession.h"

#include "SeededHome.h"
#include "Slowdown.h"

#include <QDir>
#include <QFile>

#include <csignal>

namespace {

// Everything the program may start to reach the desktop: link and file
// openers, wallpaper setters, the sound server's tool, browsers.
const char *const desktopTools[] = {"xdg-open", "gio",      "kde-open",      "kde-open5", "gnome-open",
                                    "gsettings", "feh",     "xfconf-query",  "pactl",     "qdbus",
                                    "x-www-browser", "sensible-browser", "firefox", "chromium"};

// Matched as substrings without regard to case, so ordinary log text that contains one of these
// counts as a fault too.
const char *const faultMarkers[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                                    "AddressSanitizer:DEADLYSIGNAL", "SUMMARY: AddressSanitizer",
                                    "SUMMARY: UndefinedBehaviorSanitizer", "malloc(): ", "free(): ",
                                    "double free", "Segmentation fault", "terminate called", "ASSERT failure",
                                    // The toolkit taking a worker of the start-up for its main thread.
                                    "was not created in the main() thread",
                                    "Cannot create children for a parent that is in a different thread"};

} // namespace

// The home is kept by reference and read again by later calls, so it has to outlive the session.
AmvoSession::AmvoSession(const SeededHome &home, const QByteArray &display, const QString &binary)
    : m_home(home)
    , m_display(display)
    , m_binary(binary)
    , m_socket(home.runtimeDir() + QStringLiteral("/amvo-test-hook"))
{
}

AmvoSession::~AmvoSession()
{
    // A last resort for a run that terminate did not end: no polite signal, just a kill and a
    // wait, so that no child outlives its test.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(scaledMs(10000));
    }
}

void AmvoSession::writeDesktopStandIns() const
{
    const QString bin = m_home.home() + QStringLiteral("/bin");
    QDir().mkpath(bin);
    for (const char *tool : desktopTools) {
        const QString path = bin + u'/' + QLatin1StringView(tool);
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly))
            continue;
        script.write("#!/bin/sh\nprintf '%s\\n' \"$(basename \"$0\") $*\" >>\"$HOME/desktop-calls.log\"\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

bool AmvoSession::start()
{
    writeDesktopStandIns();
    QProcessEnvironment environment = m_home.environment();
    environment.insert(QStringLiteral("PATH"), m_home.home() + QStringLiteral("/bin:")
                                                   + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("AMVO_TEST_HOOK"), m_socket);
    // No desktop to follow: the settings decide the language and the look.
    environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("BROWSER"), QStringLiteral("true"));
    // The machine's system bus (power, sleep) stays out of reach.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + m_home.runtimeDir() + QStringLiteral("/no-system-bus"));
    environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));

    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(environment);
    // Both files are emptied at each start, so the reports read later belong to the latest run.
    m_process->setStandardOutputFile(m_home.home() + QStringLiteral("/amvo.out"));
    m_process->setStandardErrorFile(m_home.home() + QStringLiteral("/amvo.err"));
    m_process->start(m_binary, {});
    if (!m_process->waitForStarted(scaledMs(20000))) {
        m_error = QStringLiteral("amvo did not start: ") + m_process->errorString();
        return false;
    }
    // The hook exists only from here on; hook() dereferences it and must not be called before
    // start has come this far.
    m_hook = std::make_unique<TestHookClient>(m_socket);
    // Sanitised start-up on a busy machine takes a while.
    if (!m_hook->connect(60000)) {
        m_error = QStringLiteral("amvo did not open its control socket: ") + m_hook->lastError();
        return false;
    }
    // An open socket does not yet show that commands are handled; the answer to a ping does.
    if (!m_hook->command(QStringLiteral("ping"), {}, 60000)) {
        m_error = QStringLiteral("amvo did not answer: ") + m_hook->lastError();
        return false;
    }
    return true;
}

bool AmvoSession::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

qint64 AmvoSession::pid() const
{
    return m_process ? m_process->processId() : 0;
}

std::optional<int> AmvoSession::terminate(int timeoutMs)
{
    if (!m_process)
        return std::nullopt;
    if (m_process->state() == QProcess::Running)
        ::kill(pid_t(m_process->processId()), SIGTERM);
    // Also false when the process had ended before this call, so a program that quit by itself
    // gives no exit code here.
    if (!m_process->waitForFinished(scaledMs(timeoutMs)))
        return std::nullopt;
    if (m_process->exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return m_process->exitCode();
}

QString AmvoSession::errorOutput() const
{
    QFile file(m_home.home() + QStringLiteral("/amvo.err"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList AmvoSession::faultReports() const
{
    QStringList found;
    const QStringList lines = errorOutput().split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        for (const char *marker : faultMarkers) {
            if (lines[i].contains(QLatin1StringView(marker), Qt::CaseInsensitive)) {
                // The report and the stack that follows it.
                found.append(lines.mid(i, 40).join(u'\n'));
                // Skips the lines just taken, so the summary that closes a report does not count
                // as a second fault.
                i += 40;
                break;
            }
        }
    }
    return found;
}

QStringList AmvoSession::desktopCalls() const
{
    QFile file(m_home.home() + QStringLiteral("/desktop-calls.log"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
