#include "VdirEventStore.h"

#include "ICalendar.h"
#include "core/AtomicFile.h"
#include "core/FileSystem.h"
#include "platform/Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>

namespace {

// A calendar file larger than this is not a single event; it is skipped
// rather than read into memory.
constexpr qint64 maximumItemSize = 8 * 1024 * 1024;

std::optional<QByteArray> readItem(const QString &path)
{
    FileSystem::ReadResult read = FileSystem::readRegularFile(path, maximumItemSize);
    if (!read.ok())
        return std::nullopt;
    return std::move(read.bytes);
}

// A calendar or file name that stays inside its folder and is not hidden.
bool isPlainName(const QString &name)
{
    return FileSystem::isPlainName(name) && !name.startsWith(u'.');
}

// How many times a completion is tried again when the file changes under it.
constexpr int completionAttempts = 3;

int permissionBits(const QString &path)
{
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    int bits = 0;
    if (permissions & QFileDevice::ReadOwner)
        bits |= 0400;
    if (permissions & QFileDevice::WriteOwner)
        bits |= 0200;
    if (permissions & QFileDevice::ReadGroup)
        bits |= 0040;
    if (permissions & QFileDevice::WriteGroup)
        bits |= 0020;
    if (permissions & QFileDevice::ReadOther)
        bits |= 0004;
    return (bits & 0600) == 0600 ? bits : 0600;
}

} // namespace

VdirEventStore::~VdirEventStore()
{
    // A read in flight gives up at its next check; quitting does not wait
    // for a whole calendar to be expanded.
    m_cancelled->store(true);
}

VdirEventStore::VdirEventStore(Preferences &preferences, QObject *parent)
    : EventStore(parent), m_preferences(preferences)
{
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        // A new calendar folder needs a watch of its own.
        watchFolders();
        Q_EMIT changed();
    });
    connect(&m_preferences, &Preferences::valueChanged, this, [this](const QString &key) {
        if (key == rootPreferenceKey) {
            watchFolders();
            Q_EMIT changed();
        }
    });
    watchFolders();
}

QString VdirEventStore::defaultRoot()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + u"/calendars";
}

QString VdirEventStore::root() const
{
    const std::optional<QString> chosen = m_preferences.string(rootPreferenceKey);
    if (chosen && !chosen->trimmed().isEmpty())
        return QDir::cleanPath(QDir::fromNativeSeparators(chosen->trimmed()));
    return defaultRoot();
}

bool VdirEventStore::hasAccess() const
{
    const QString folder = root();
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

QStringList VdirEventStore::calendars() const
{
    if (!hasAccess())
        return {};
    QDir folder(root());
    QStringList names = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    names.removeIf([](const QString &name) { return !isPlainName(name); });
    return names;
}

QList<VdirEventStore::Item> VdirEventStore::items(const QString &calendar) const
{
    const QString folder = root() + u'/' + calendar;
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name);
    QList<Item> result;
    result.reserve(names.size());
    for (const QString &name : names) {
        if (isPlainName(name))
            result.append(Item{calendar + u'/' + name, folder + u'/' + name});
    }
    return result;
}

QList<VdirEventStore::Item> VdirEventStore::allItems() const
{
    QList<Item> result;
    for (const QString &calendar : calendars())
        result += items(calendar);
    return result;
}

QList<EventStoreEvent> VdirEventStore::events(const QDateTime &from, const QDateTime &to) const
{
    const std::shared_ptr<std::atomic_bool> flag = m_cancelled;
    const ICalendar::Cancellation cancelled = [flag] { return flag->load(std::memory_order_relaxed); };
    QList<EventStoreEvent> result;
    for (const Item &item : allItems()) {
        if (cancelled())
            return {};
        if (const std::optional<QByteArray> bytes = readItem(item.path))
            result += ICalendar::occurrences(*bytes, item.identifier, from, to, cancelled);
    }
    return result;
}

void VdirEventStore::readEvents(const QDateTime &from, const QDateTime &to, QObject *context,
                                std::function<void(QList<EventStoreEvent>)> done)
{
    // The answer comes back through the store, which outlives its queue;
    // the caller may be gone by then.
    QPointer<QObject> caller(context);
    m_readQueue.run(
        this, [this, from, to] { return events(from, to); },
        [caller, done = std::move(done)](QList<EventStoreEvent> found) mutable {
            if (caller)
                done(std::move(found));
        });
}

QList<EventStoreReminder> VdirEventStore::allReminders() const
{
    QList<EventStoreReminder> result;
    for (const Item &item : allItems()) {
        const std::optional<QByteArray> bytes = readItem(item.path);
        // Only files that mention a to-do are parsed.
        if (bytes && bytes->contains("BEGIN:VTODO"))
            result += ICalendar::reminders(*bytes, item.identifier);
    }
    return result;
}

QList<EventStoreReminder> VdirEventStore::incompleteReminders() const
{
    QList<EventStoreReminder> result = allReminders();
    result.removeIf([](const EventStoreReminder &reminder) { return reminder.isCompleted; });
    return result;
}

std::optional<QString> VdirEventStore::defaultReminderList() const
{
    // The first calendar that already holds to-dos, else the first calendar.
    const QStringList names = calendars();
    for (const QString &calendar : names) {
        for (const Item &item : items(calendar)) {
            const std::optional<QByteArray> bytes = readItem(item.path);
            if (bytes && bytes->contains("BEGIN:VTODO"))
                return calendar;
        }
    }
    if (names.isEmpty())
        return std::nullopt;
    return names.first();
}

std::optional<VdirEventStore::Item> VdirEventStore::itemOf(const QString &identifier, std::optional<QString> *uid) const
{
    if (!hasAccess())
        return std::nullopt;
    // "<calendar>/<file>" or "<calendar>/<file>#<UID>"; file names may hold
    // "#" themselves, so the file part is the shortest one that names an
    // existing calendar file (or the whole identifier).
    auto fileItem = [this](const QString &file) -> std::optional<Item> {
        const QStringList parts = file.split(u'/');
        if (parts.size() != 2 || !isPlainName(parts[0]) || !isPlainName(parts[1]))
            return std::nullopt;
        return Item{file, root() + u'/' + file};
    };
    for (qsizetype hash = identifier.indexOf(u'#'); hash >= 0; hash = identifier.indexOf(u'#', hash + 1)) {
        const std::optional<Item> item = fileItem(identifier.left(hash));
        if (item && QFileInfo(item->path).isFile()) {
            if (uid)
                *uid = identifier.mid(hash + 1);
            return item;
        }
    }
    if (uid)
        uid->reset();
    return fileItem(identifier);
}

std::optional<EventStoreReminder> VdirEventStore::reminder(const QString &identifier) const
{
    const std::optional<Item> item = itemOf(identifier, nullptr);
    if (!item)
        return std::nullopt;
    const std::optional<QByteArray> bytes = readItem(item->path);
    if (!bytes)
        return std::nullopt;
    for (const EventStoreReminder &candidate : ICalendar::reminders(*bytes, item->identifier)) {
        if (candidate.identifier == identifier)
            return candidate;
    }
    return std::nullopt;
}

QList<EventStoreReminder> VdirEventStore::remindersWithExternalIdentifier(const QString &externalIdentifier) const
{
    QList<EventStoreReminder> result = allReminders();
    result.removeIf([&](const EventStoreReminder &reminder) {
        return reminder.externalIdentifier != externalIdentifier;
    });
    return result;
}

std::optional<QString> VdirEventStore::saveNewReminder(const QString &list, const NewReminder &reminder)
{
    if (!isPlainName(list) || !hasAccess())
        return QStringLiteral("The reminders list could not be found.");
    const QString folder = root() + u'/' + list;
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("The reminders list could not be found.");
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString path = folder + u'/' + uid + u".ics";
    const QByteArray bytes = ICalendar::newReminderFile(reminder, uid, QDateTime::currentDateTimeUtc());
    if (!AtomicFile::write(path, bytes, 0600))
        return QStringLiteral("The reminder could not be written to %1.").arg(folder);
    return std::nullopt;
}

std::optional<QString> VdirEventStore::setReminderCompleted(const QString &identifier, bool completed,
                                                            const QDateTime &at)
{
    std::optional<QString> uid;
    const std::optional<Item> item = itemOf(identifier, &uid);
    if (!item)
        return QStringLiteral("The reminder could not be read.");
    for (int attempt = 0; attempt < completionAttempts; ++attempt) {
        const std::optional<QByteArray> bytes = readItem(item->path);
        if (!bytes)
            return QStringLiteral("The reminder could not be read.");
        const ICalendar::Completion completion = ICalendar::withCompletion(*bytes, uid, completed, at);
        switch (completion.outcome) {
        case ICalendar::Completion::Outcome::unreadable: return QStringLiteral("The reminder could not be read.");
        case ICalendar::Completion::Outcome::repeating:
            return QStringLiteral("This reminder repeats; complete it in your calendar application.");
        case ICalendar::Completion::Outcome::changed: break;
        }
        // A sync tool may have written the file while it was being changed
        // here: its version is read again rather than overwritten.
        if (m_beforeCompletionWrite)
            m_beforeCompletionWrite();
        if (readItem(item->path) != bytes)
            continue;
        // Keep the file's own permissions; other tools may share the folder.
        if (!AtomicFile::writeKeepingLink(item->path, completion.file, permissionBits(item->path)))
            return QStringLiteral("The reminder could not be saved.");
        return std::nullopt;
    }
    return QStringLiteral("The reminder kept changing while it was being saved; try again.");
}

void VdirEventStore::reload()
{
    watchFolders();
}

void VdirEventStore::watchFolders()
{
    const QStringList watched = m_watcher.directories();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
    if (!hasAccess())
        return;
    QStringList folders{root()};
    for (const QString &calendar : calendars())
        folders.append(root() + u'/' + calendar);
    m_watcher.addPaths(folders);
}
