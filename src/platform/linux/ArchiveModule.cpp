#include "ArchiveModule.h"

#include "ArchiveEntry.h"
#include "ProgramModule.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(archiveLog, "amvo.archive")
} // namespace

ArchiveModule::ArchiveModule(QStringList candidates)
    : m_candidates(std::move(candidates))
{
}

ArchiveModule::~ArchiveModule() = default;

QStringList ArchiveModule::standardCandidates()
{
    return ProgramModule::standardCandidates(QStringLiteral("libamvo_archive.so"));
}

const ArchiveUnpacker *ArchiveModule::unpacker() const
{
    const std::lock_guard lock(m_mutex);
    if (!m_tried) {
        m_tried = true;
        QString reason;
        if (const QFunctionPointer entry = ProgramModule::load(m_library, m_candidates, archiveEntryName, reason)) {
            m_unpacker.reset(reinterpret_cast<ArchiveEntry>(entry)());
        } else {
            qCWarning(archiveLog) << "The archive module could not be loaded:" << reason << "- no archive is unpacked";
        }
    }
    return m_unpacker.get();
}

std::optional<ArchiveUnpacker::Refusal> ArchiveModule::unpackZip(const QString &archivePath, const QString &destination,
                                                const Limits &limits) const
{
    const ArchiveUnpacker *loaded = unpacker();
    if (!loaded)
        return Refusal::unsupported;
    // The unpacker keeps no state: unpackings on several workers run side
    // by side.
    return loaded->unpackZip(archivePath, destination, limits);
}
