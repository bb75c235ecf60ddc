#pragma once

#include "platform/ArchiveUnpacker.h"

#include <QLibrary>
#include <QStringList>

#include <memory>
#include <mutex>

// Zip archives, unpacked by the archive module, which the first unpacking
// loads on the worker it runs on: libarchive and the libraries it brings
// are mapped once an archive comes, never on the way to the rail. Where the
// module cannot be loaded every archive is refused, and the reason is
// logged once. Any thread.
class ArchiveModule final : public ArchiveUnpacker
{
public:
    // The places the module is looked for, first found wins.
    explicit ArchiveModule(QStringList candidates = standardCandidates());
    ~ArchiveModule() override;

    static QStringList standardCandidates();

    std::optional<Refusal> unpackZip(const QString &archivePath, const QString &destination,
                                     const Limits &limits) const override;

private:
    const ArchiveUnpacker *unpacker() const;

    const QStringList m_candidates;
    mutable std::mutex m_mutex;
    mutable bool m_tried = false;
    mutable QLibrary m_library;
    mutable std::unique_ptr<ArchiveUnpacker> m_unpacker;
};
