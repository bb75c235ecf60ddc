#include "LibarchiveUnpacker.h"

#include "core/FileSystem.h"

#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <fcntl.h>
#include <climits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ArchiveCloser
{
    void operator()(archive *handle) const { archive_read_free(handle); }
};

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// The entry's path as components below the destination, or nothing when it
// is absolute or climbs out with "..". Empty and "." components are dropped.
std::optional<QByteArrayList> relativeComponents(const char *pathname)
{
    if (!pathname || !*pathname || pathname[0] == '/')
        return std::nullopt;
    QByteArrayList components;
    for (const QByteArray &component : QByteArray(pathname).split('/')) {
        if (component.isEmpty() || component == ".")
            continue;
        if (component == "..")
            return std::nullopt;
        components.append(component);
    }
    return components;
}

using Refusal = ArchiveUnpacker::Refusal;

// Why creating something at a path failed, in the terms of the refusals.
Refusal creationRefusal(int error)
{
    switch (error) {
    case ENAMETOOLONG: return Refusal::tooDeep; // each name was checked already: the whole path is too long
    case EEXIST:
    case EISDIR:
    case ENOTDIR: return Refusal::sameName;
    default: return Refusal::cannotWrite;
    }
}

// Creates each missing folder along the way (owner-only); anything that is
// already there must be a real folder, never a link or a file.
std::optional<Refusal> makeFolders(const QByteArray &root, const QByteArrayList &components)
{
    QByteArray path = root;
    for (const QByteArray &component : components) {
        path += '/' + component;
        if (::mkdir(path.constData(), 0700) == 0)
            continue;
        if (errno != EEXIST)
            return creationRefusal(errno);
        struct stat info;
        if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
            return Refusal::sameName;
    }
    return std::nullopt;
}

} // namespace

std::optional<ArchiveUnpacker::Refusal> LibarchiveUnpacker::unpackZip(const QString &archivePath, const QString &destination,
                                                     const Limits &limits) const
{
    const QDeadlineTimer deadline(limits.timeLimit);
    const QByteArray root = QFile::encodeName(destination);

    std::unique_ptr<archive, ArchiveCloser> reader(archive_read_new());
    if (!reader)
        return Refusal::unsupported;
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archivePath).constData(), 64 * 1024) != ARCHIVE_OK)
        return Refusal::unreadable;

    int entries = 0;
    qint64 bytes = 0;
    archive_entry *entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK)
            return Refusal::unreadable;
        if (deadline.hasExpired() || (limits.stopping && limits.stopping->load()))
            return Refusal::tooSlow;

        const std::optional<QByteArrayList> components = relativeComponents(archive_entry_pathname(entry));
        if (!components)
            return Refusal::leavesFolder;
        if (archive_entry_hardlink(entry) || archive_entry_symlink(entry))
            return Refusal::link;
        for (const QByteArray &component : *components) {
            if (component.size() > NAME_MAX)
                return Refusal::nameTooLong;
        }

        // Every entry counts, folders too: a million empty folders cost as
        // much to make as a million files.
        if (++entries > limits.maximumFiles)
            return Refusal::tooManyFiles;

        const mode_t type = archive_entry_filetype(entry);
        if (type == AE_IFDIR) {
            if (components->size() > limits.maximumDepth)
                return Refusal::tooDeep;
            if (const std::optional<Refusal> refusal = makeFolders(root, *components))
                return refusal;
            continue;
        }
        if (type != AE_IFREG)
            return Refusal::notPlainFile;
        if (components->isEmpty())
            return Refusal::notPlainFile;
        if (components->size() - 1 > limits.maximumDepth)
            return Refusal::tooDeep;

        // Sized before a single byte of it is written.
        if (archive_entry_size_is_set(entry)) {
            const qint64 declared = archive_entry_size(entry);
            if (declared < 0 || bytes + declared > limits.maximumBytes)
                return Refusal::tooManyBytes;
        }

        if (const std::optional<Refusal> refusal = makeFolders(root, components->mid(0, components->size() - 1)))
            return refusal;
        const QByteArray path = root + '/' + components->join('/');
        FileDescriptor file(::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (file.get() < 0)
            return creationRefusal(errno);

        const void *block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        qint64 written = 0;
        for (;;) {
            const int read = archive_read_data_block(reader.get(), &block, &size, &offset);
            if (read == ARCHIVE_EOF)
                break;
            if (read != ARCHIVE_OK)
                return Refusal::unreadable;
            if (deadline.hasExpired() || (limits.stopping && limits.stopping->load()))
                return Refusal::tooSlow;
            // A declared size may lie: the running total is what counts.
            if (offset < written || bytes + offset + qint64(size) > limits.maximumBytes)
                return Refusal::tooManyBytes;
            if (offset > written) {
                // A sparse gap: fill it, so the count matches what is on disk.
                if (::ftruncate(file.get(), offset) != 0 || ::lseek(file.get(), offset, SEEK_SET) < 0)
                    return Refusal::cannotWrite;
                written = offset;
            }
            if (!FileSystem::writeAll(file.get(), static_cast<const char *>(block), qsizetype(size)))
                return Refusal::cannotWrite;
            written += qint64(size);
        }
        bytes += written;
        if (!file.close())
            return Refusal::cannotWrite;
    }
    return std::nullopt;
}
