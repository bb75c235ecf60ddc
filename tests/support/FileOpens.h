#pragma once

#include <QFile>
#include <QStringList>

#include <sys/inotify.h>
#include <unistd.h>

// Tells whether files were opened or read, as the kernel reports it: the
// proof that a file refused by its size or kind was never touched.
class FileOpens
{
public:
    explicit FileOpens(const QStringList &paths)
        : m_watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const QString &path : paths) {
            if (m_watch < 0 || ::inotify_add_watch(m_watch, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS) < 0)
                m_valid = false;
        }
    }
    ~FileOpens()
    {
        if (m_watch >= 0)
            ::close(m_watch);
    }
    FileOpens(const FileOpens &) = delete;
    FileOpens &operator=(const FileOpens &) = delete;

    bool valid() const { return m_watch >= 0 && m_valid; }

    // The opens and reads reported since the last call.
    int take()
    {
        int events = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(m_watch, buffer, sizeof buffer);
            if (got <= 0)
                return events;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                ++events;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_watch;
    bool m_valid = true;
};
