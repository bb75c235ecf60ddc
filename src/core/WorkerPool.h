#pragma once

#include <QThreadPool>

// Amvo's own threads for work the main thread must never wait on: file
// checks, reads and image decoding for what the views show. Apart from
// Qt's global pool, so a stalled file system or a long decode cannot
// starve work that Qt itself starts there. Results come back to the main
// thread by queued calls (a QFutureWatcher owned by the receiver), and the
// receiver drops what arrives for a request it no longer holds.
namespace WorkerPool {

QThreadPool &shared();

} // namespace WorkerPool
