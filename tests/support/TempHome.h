#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <utility>

// A fresh home folder with its own XDG folders, so that no test reads or
// writes the user's files. Installed around every test by the test main.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    QString path() const { return m_dir.path(); }
    QString dataHome() const { return m_dir.path() + QStringLiteral("/.local/share"); }
    QString configHome() const { return m_dir.path() + QStringLiteral("/.config"); }
    QString runtimeDir() const { return m_dir.path() + QStringLiteral("/run"); }

private:
    QTemporaryDir m_dir;
    QList<std::pair<QByteArray, std::optional<QByteArray>>> m_previous;
};
