#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>

// A folder that no one, root included, can write to: a small file system
// of its own mounted there, filled while it is writable and then mounted
// read-only, as a home mounted read-only is. Unmounted when it goes.
// Mounting takes a privilege tests may not have: check isMounted().
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(QString folder) : m_folder(std::move(folder))
    {
        QDir().mkpath(m_folder);
        m_mounted = ::mount("tmpfs", path(), "tmpfs", 0, "size=1m,mode=0700") == 0;
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            ::umount2(path(), MNT_DETACH);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool isMounted() const { return m_mounted; }
    bool makeReadOnly() const
    {
        return m_mounted && ::mount("tmpfs", path(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m,mode=0700") == 0;
    }

private:
    const char *path() const
    {
        m_encoded = QFile::encodeName(m_folder);
        return m_encoded.constData();
    }

    const QString m_folder;
    mutable QByteArray m_encoded;
    bool m_mounted = false;
};
