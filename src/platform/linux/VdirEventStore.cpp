#include "VdirEventStore.h"

#include "ICalendar.h"
#include "core/AtomicFile.h"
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumItemSize)
        return std::nullopt;
    QByteArray bytes = file.read(maximumItemSize + 1);
    if (bytes.size() > maximumItemSize || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// A name that stays inside its folder: no separators, not hidden, not "..".
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && !name.startsWith(u'.') && !name.contains(u'/') && !name.contains(QChar(0));
}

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
    QList<EventStoreEvent> result;
    for (const Item &item : allItems()) {
        if (const std::optional<QByteArray> bytes = readItem(item.path))
            result += ICalendar::occurrences(*bytes, item.identifier, from, to);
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

std::optional<VdirEventStore::Item> VdirEventStore::itemOf(const QString &identifier) const
{
    const QString file = identifier.section(u'#', 0, 0);
    const QStringList parts = file.split(u'/');
    if (parts.size() != 2 || !isPlainName(parts[0]) || !isPlainName(parts[1]) || !hasAccess())
        return std::nullopt;
    return Item{file, root() + u'/' + file};
}

std::optional<EventStoreReminder> VdirEventStore::reminder(const QString &identifier) const
{
    const std::optional<Item> item = itemOf(identifier);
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
    const std::optional<Item> item = itemOf(identifier);
    const std::optional<QByteArray> bytes = item ? readItem(item->path) : std::nullopt;
    if (!bytes)
        return QStringLiteral("The reminder could not be read.");
    std::optional<QString> uid;
    if (identifier.contains(u'#'))
        uid = identifier.section(u'#', 1);
    const std::optional<QByteArray> changed = ICalendar::withCompletion(*bytes, uid, completed, at);
    if (!changed)
        return QStringLiteral("The reminder could not be read.");
    // Keep the file's own permissions; other tools may share the folder.
    if (!AtomicFile::write(item->path, *changed, permissionBits(item->path)))
        return QStringLiteral("The reminder could not be saved.");
    return std::nullopt;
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
