#include "TempHome.h"

#include <QDir>
#include <QFile>

namespace {
const char *const variables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                 "XDG_RUNTIME_DIR"};
}

TempHome::TempHome()
{
    for (const char *variable : variables) {
        m_previous.append({variable, qEnvironmentVariableIsSet(variable) ? std::optional(qgetenv(variable))
                                                                        : std::nullopt});
    }
    const QString base = m_dir.path();
    for (const char *folder : {"/.config", "/.local/share", "/.cache", "/.local/state", "/run"})
        QDir().mkpath(base + QLatin1StringView(folder));
    QFile::setPermissions(base + u"/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", base.toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
    qputenv("XDG_DATA_HOME", dataHome().toUtf8());
    qputenv("XDG_CACHE_HOME", (base + u"/.cache").toUtf8());
    qputenv("XDG_STATE_HOME", (base + u"/.local/state").toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtimeDir().toUtf8());
}

TempHome::~TempHome()
{
    for (const auto &[variable, value] : m_previous) {
        if (value)
            qputenv(variable.constData(), *value);
        else
            qunsetenv(variable.constData());
    }
}
