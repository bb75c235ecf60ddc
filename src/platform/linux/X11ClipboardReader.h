#pragma once

#include "platform/ClipboardContent.h"

#include <QFuture>
#include <QHash>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <optional>

struct xcb_connection_t;

// Reads the CLIPBOARD selection on a thread and an X connection of its own,
// so that the main thread never waits on the application that holds it.
// The selection is converted into a property of a window of our own; each
// answer of the holder is awaited at most answerTimeout and a whole read at
// most readTimeout. Data too large for one property arrives in increments
// (INCR) and is read only up to ClipboardContent's caps; of an endless list
// of formats only the first few hundred are looked at. A holder that does
// not answer ends the read at its first unanswered request: it costs one
// wait on this thread per change, nothing on the main thread.
class X11ClipboardReader
{
public:
    struct Timeouts
    {
        int answerMilliseconds = 2000;
        int readMilliseconds = 15000;
    };

    X11ClipboardReader();
    explicit X11ClipboardReader(Timeouts timeouts);
    ~X11ClipboardReader();
    X11ClipboardReader(const X11ClipboardReader &) = delete;
    X11ClipboardReader &operator=(const X11ClipboardReader &) = delete;

    // Nothing when there is no X server or the holder did not answer in
    // time; empty content when nothing holds the selection.
    QFuture<std::optional<ClipboardContent>> read();

    // What the reads cost so far: requests sent to the holder, and those of
    // them it never answered in time.
    int requestsSent() const { return m_requestsSent; }
    int unansweredRequests() const { return m_unanswered; }

private:
    struct Transfer;
    std::optional<ClipboardContent> readNow();
    bool connect();
    // keepStart: data over the cap is read up to it and marked cut, not
    // refused.
    Transfer convert(unsigned window, unsigned target, qsizetype cap, qint64 readDeadline, bool keepStart = false);
    QStringList atomNames(const QList<unsigned> &atoms);
    unsigned atom(const char *name);
    // Deadlines are QDeadlineTimer milliseconds.
    bool waitForEvent(const std::function<bool(const void *event)> &matches, qint64 deadline);

    Timeouts m_timeouts;
    // Touched on the reader's thread only.
    xcb_connection_t *m_connection = nullptr;
    unsigned m_root = 0;
    QHash<unsigned, QString> m_atomNames;
    QHash<QByteArray, unsigned> m_atoms;

    int m_cancel = -1;
    std::atomic<bool> m_stopping = false;
    std::atomic<int> m_requestsSent = 0;
    std::atomic<int> m_unanswered = 0;
    QThreadPool m_thread;
};
