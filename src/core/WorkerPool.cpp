#include "WorkerPool.h"

namespace WorkerPool {

QThreadPool &shared()
{
    static QThreadPool *pool = [] {
        auto *created = new QThreadPool;
        created->setObjectName(QStringLiteral("amvo-workers"));
        // A few at once: a thumbnail row or a drop never takes every core,
        // and a path that hangs in the kernel holds one thread, not all.
        created->setMaxThreadCount(4);
        return created;
    }();
    return *pool;
}

} // namespace WorkerPool
