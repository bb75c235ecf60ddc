#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

// Unpacks a downloaded zip archive into an empty private folder, checking
// every entry before anything of it is written: only plain files and
// folders, only relative paths that stay inside the folder, and at most so
// many files and bytes in all (hidden entries included). The archive comes
// from the network, so a refused entry ends the whole unpacking; the caller
// throws the folder away.
class ArchiveUnpacker
{
public:
    struct Limits
    {
        int maximumFiles = 600;
        qint64 maximumBytes = 314572800;
        // Folders below the destination; a picture library needs a few.
        int maximumDepth = 32;
        std::chrono::milliseconds timeLimit{45000};
        // When set and true, the unpacking stops as if it had run out of time.
        std::shared_ptr<const std::atomic_bool> stopping;
    };

    // Why an archive was refused, in the kinds a user is told apart.
    enum class Refusal {
        unreadable,    // not a zip archive, or a damaged one
        tooSlow,       // ran out of time (or was stopped)
        leavesFolder,  // an entry's path would leave the folder
        link,          // an entry is a link
        notPlainFile,  // an entry is neither a plain file nor a folder
        nameTooLong,   // a name longer than a file system takes
        tooDeep,       // folders nested deeper than the limit or the file system's path length
        sameName,      // two entries of one name (two files, or a file and a folder)
        tooManyFiles,
        tooManyBytes,
        cannotWrite,   // the folder could not take what it unpacked
        unsupported,   // no archive support is at hand (its module is missing)
    };

    virtual ~ArchiveUnpacker() = default;

    // Nothing on success, else why the archive was refused. Blocks: called
    // on a worker thread, from any number of them at once.
    virtual std::optional<Refusal> unpackZip(const QString &archivePath, const QString &destination,
                                             const Limits &limits) const = 0;
};
