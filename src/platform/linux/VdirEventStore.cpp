#include "VdirEventStore.h"

#include "ICalendar.h"
#include "core/AtomicFile.h"
#include "core/FileSystem.h"
#include "core/L10n.h"
#include "base/Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QUuid>

#include <cerrno>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

std::optional<QByteArray> readItem(const QString &path)
{
    FileSystem::ReadResult read = FileSystem::readRegularFile(path, VdirEventStore::maximumFileSize);
    if (!read.ok())
        return std::nullopt;
    return std::move(read.bytes);
}

// A calendar or file name that stays inside its folder and is not hidden.
bool isPlainName(const QString &name)
{
    return FileSystem::isPlainName(name) && !name.startsWith(u'.');
}

// Bytes of calendar files parsed by one read, from which the allocator is
// asked to give back what the read left free.
constexpr qint64 trimAfterBytes = 4 * 1024 * 1024;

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

bool overlaps(const EventStoreEvent &event, const QDateTime &from, const QDateTime &to)
{
    if (event.startDate >= to)
        return false;
    if (event.startDate == event.endDate)
        return event.startDate >= from;
    return event.endDate > from;
}

// Of every file's occurrences, the most that a read hands on: each event's
// first few before any other's later ones, then the earliest (in the
// window, the nearest to now), whichever file or calendar they come from.
// They keep the store's order. Sets tooMany when some had to go.
QList<EventStoreEvent> nearest(const QList<const QList<EventStoreEvent> *> &files, qint64 most, bool &tooMany)
{
    struct Rank
    {
        bool later; // beyond its event's first few occurrences
        qint64 start;
        qsizetype file;
        qsizetype index;
        bool operator<(const Rank &other) const
        {
            return std::tie(later, start, file, index) < std::tie(other.later, other.start, other.file, other.index);
        }
    };
    qsizetype total = 0;
    for (const QList<EventStoreEvent> *events : files)
        total += events->size();
    QList<EventStoreEvent> result;
    if (total <= most) {
        result.reserve(total);
        for (const QList<EventStoreEvent> *events : files)
            result += *events;
        return result;
    }
    tooMany = true;
    std::vector<Rank> ranks;
    ranks.reserve(size_t(total));
    for (qsizetype file = 0; file < files.size(); ++file) {
        const QList<EventStoreEvent> &events = *files[file];
        // A file gives an event's occurrences one after the other.
        qint64 ofEvent = 0;
        for (qsizetype index = 0; index < events.size(); ++index) {
            ofEvent = index > 0 && events[index].identifier == events[index - 1].identifier ? ofEvent + 1 : 0;
            ranks.push_back(Rank{ofEvent >= CalendarReadBudget::firstOccurrencesKept,
                                 events[index].startDate.toSecsSinceEpoch(), file, index});
        }
    }
    const auto kept = ranks.begin() + std::max<qint64>(most, 0);
    std::nth_element(ranks.begin(), kept, ranks.end());
    ranks.erase(kept, ranks.end());
    std::sort(ranks.begin(), ranks.end(), [](const Rank &a, const Rank &b) {
        return std::tie(a.file, a.index) < std::tie(b.file, b.index);
    });
    result.reserve(qsizetype(ranks.size()));
    for (const Rank &rank : ranks)
        result.append(files[rank.file]->at(rank.index));
    return result;
}

// Whether nothing at all is at the path (a dangling link is something).
bool isAbsent(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) != 0 && errno == ENOENT;
}

// A folder made for the user's own data, readable by its owner only.
bool makePrivateFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        return false;
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

// A sentence the user reads under the Reminders card, in the interface's
// language.
QString said(const QString &sentence)
{
    return L10n::text(sentence, sentence);
}

QString listMissing()
{
    return said(QStringLiteral("The reminders list could not be found."));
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
    connect(&m_watcher, &CalendarFolderWatcher::filesChanged, this, &EventStore::changed);
    connect(&m_watcher, &CalendarFolderWatcher::foldersChanged, this, [this] {
        // A new calendar folder needs a watch of its own.
        watchFolders();
        Q_EMIT changed();
    });
    connect(&m_preferences, &Preferences::valueChanged, this, [this](const QString &key) {
        if (key == rootPreferenceKey) {
            m_cache.clear();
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

bool VdirEventStore::isReadableFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

bool VdirEventStore::hasAccess() const
{
    return isReadableFolder(root());
}

void VdirEventStore::checkAccess(QObject *context, std::function<void(bool)> done)
{
    QPointer<QObject> caller(context);
    m_readQueue.run(
        this, [this] { return hasAccess(); },
        [caller, done = std::move(done)](bool granted) {
            if (caller)
                done(granted);
        });
}

bool VdirEventStore::canStartReminders() const
{
    // Nothing at the root yet, and the nearest folder above it takes a new
    // one.
    const QString folder = root();
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || !isAbsent(folder))
        return false;
    QString above = QFileInfo(folder).absolutePath();
    while (isAbsent(above) && above != QFileInfo(above).absolutePath())
        above = QFileInfo(above).absolutePath();
    return ::access(QFile::encodeName(above).constData(), W_OK | X_OK) == 0 && QFileInfo(above).isDir();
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

VdirEventStore::Listing VdirEventStore::listing() const
{
    const QString folder = root();
    const CalendarFolderWatcher::Changes changes = m_watcher.takeChanges();
    QStringList folders{folder};
    for (const QString &calendar : calendars())
        folders.append(folder + u'/' + calendar);
    QMutexLocker locker(&m_listingMutex);
    // Now and then every file is looked at anyway: a folder on a network
    // mount may change without the kernel hearing of it.
    constexpr qint64 wholeListingInterval = 290'000;
    if (!m_known || m_known->root != folder || changes.everything || !m_sinceWholeListing.isValid()
        || m_sinceWholeListing.elapsed() > wholeListingInterval || !m_watcher.watchesEveryFileOf(folders)) {
        Listing whole{folder, allItems(), {}};
        KnownFiles known{folder, {}, {}};
        whole.identities.reserve(whole.items.size());
        known.identifiers.reserve(whole.items.size());
        for (const Item &item : std::as_const(whole.items)) {
            whole.identities.append(CalendarFileCache::identityOf(item.path));
            known.identifiers.append(item.identifier);
        }
        m_filesLookedAt += int(whole.items.size());
        known.identities = whole.identities;
        m_known = std::move(known);
        m_sinceWholeListing.start();
        return whole;
    }
    KnownFiles &known = *m_known;
    // Calendars by name, then files by name, as the whole listing has them.
    auto key = [](const QString &identifier) {
        const qsizetype slash = identifier.indexOf(u'/');
        return std::pair(QStringView(identifier).left(slash), QStringView(identifier).mid(slash + 1));
    };
    for (const QString &path : changes.files) {
        if (!path.startsWith(folder + u'/'))
            continue;
        const QString identifier = path.mid(folder.size() + 1);
        const QStringList parts = identifier.split(u'/');
        if (parts.size() != 2 || !isPlainName(parts[0]) || !isPlainName(parts[1])
            || !parts[1].endsWith(u".ics", Qt::CaseInsensitive))
            continue;
        const auto place = std::lower_bound(known.identifiers.begin(), known.identifiers.end(), identifier,
                                            [&](const QString &listed, const QString &wanted) {
                                                return key(listed) < key(wanted);
                                            });
        const qsizetype index = place - known.identifiers.begin();
        const bool listed = place != known.identifiers.end() && *place == identifier;
        if (isAbsent(path) || QFileInfo(path).isDir()) {
            if (listed) {
                known.identifiers.removeAt(index);
                known.identities.removeAt(index);
            }
            continue;
        }
        const std::optional<CalendarFileCache::Identity> identity = CalendarFileCache::identityOf(path);
        ++m_filesLookedAt;
        if (listed) {
            known.identities[index] = identity;
        } else {
            known.identifiers.insert(index, identifier);
            known.identities.insert(index, identity);
        }
    }
    Listing result{folder, {}, known.identities};
    result.items.reserve(known.identifiers.size());
    for (const QString &identifier : std::as_const(known.identifiers))
        result.items.append(Item{identifier, folder + u'/' + identifier});
    return result;
}

QList<EventStoreEvent> VdirEventStore::events(const QDateTime &from, const QDateTime &to) const
{
    return read(from, to).events;
}

EventStoreEvents VdirEventStore::read(const QDateTime &from, const QDateTime &to,
                                      const std::function<void(EventStoreEvents)> &soFar) const
{
    const std::shared_ptr<std::atomic_bool> flag = m_cancelled;
    const ICalendar::Cancellation cancelled = [flag] { return flag->load(std::memory_order_relaxed); };
    EventStoreEvents result;
    result.maximumFileSize = maximumFileSize;
    const Listing listed = listing();
    const QList<Item> &all = listed.items;
    QList<QString> paths;
    paths.reserve(all.size());
    for (const Item &item : all)
        paths.append(item.path);
    m_cache.keepOnly(paths);

    const qint64 windowFrom = from.toSecsSinceEpoch();
    const qint64 windowTo = to.toSecsSinceEpoch();
    // Each file has a budget of its own; the work of expanding rules is
    // shared by all.
    qint64 work = CalendarReadBudget::workPerRead;
    qint64 bytesParsed = 0;
    bool leftOut = false;
    bool tooMany = false;
    // Each file's occurrences, given in the store's order whatever the
    // order they were read in.
    QList<QList<EventStoreEvent>> found(all.size());
    // A large file's events of its last read, in the answer given before
    // it is read again: what was shown of it stays until then.
    QList<QList<EventStoreEvent>> lastFound(all.size());
    const qint64 most = m_mostOccurrences.load();
    auto allFound = [&] {
        QList<const QList<EventStoreEvent> *> files;
        files.reserve(found.size());
        for (qsizetype index = 0; index < found.size(); ++index)
            files.append(found[index].isEmpty() ? &lastFound[index] : &found[index]);
        return nearest(files, most, tooMany);
    };
    enum class Outcome { done, later, stopped };
    auto readFile = [&](qsizetype index, bool mayWait) {
        const Item &item = all[index];
        if (cancelled())
            return Outcome::stopped;
        const std::optional<CalendarFileCache::Identity> &identity = listed.identities[index];
        if (!identity)
            return Outcome::done;
        if (identity->size > maximumFileSize) {
            result.tooLargeFiles.append(item.identifier);
            return Outcome::done;
        }
        if (const std::optional<CalendarFileCache::Events> cached = m_cache.events(item.path, *identity)) {
            // All its events ended before this window, or this window lies
            // inside the one it was read for: no need to read it again.
            if (cached->lastEnd <= windowFrom) {
                result.skippedLines += cached->skippedLines;
                return Outcome::done;
            }
            if (cached->from <= windowFrom && windowTo <= cached->to) {
                for (const EventStoreEvent &event : cached->events) {
                    if (overlaps(event, from, to))
                        found[index].append(event);
                }
                leftOut = leftOut || cached->leftOut;
                tooMany = tooMany || cached->tooMany;
                result.skippedLines += cached->skippedLines;
                return Outcome::done;
            }
        }
        if (mayWait && identity->size > quickFileSize) {
            if (const std::optional<CalendarFileCache::Events> last = m_cache.lastEvents(item.path)) {
                for (const EventStoreEvent &event : last->events) {
                    if (overlaps(event, from, to))
                        lastFound[index].append(event);
                }
            }
            return Outcome::later;
        }
        const std::optional<QByteArray> bytes = readItem(item.path);
        if (!bytes)
            return Outcome::done;
        ++m_filesParsed;
        bytesParsed += bytes->size();
        CalendarReadBudget budget;
        budget.work = work;
        ICalendar::Occurrences occurrences =
            ICalendar::occurrences(*bytes, item.identifier, from, to, budget, cancelled);
        if (cancelled())
            return Outcome::stopped;
        work = budget.work;
        const bool fileTooMany = budget.tooMany;
        const bool fileLeftOut = budget.leftOut;
        m_cache.setEvents(item.path, *identity,
                          CalendarFileCache::Events{windowFrom, windowTo, occurrences.events, occurrences.lastEnd,
                                                    fileLeftOut, fileTooMany, occurrences.skippedLines});
        leftOut = leftOut || fileLeftOut;
        tooMany = tooMany || fileTooMany;
        found[index] = std::move(occurrences.events);
        result.skippedLines += occurrences.skippedLines;
        return Outcome::done;
    };

    QList<qsizetype> large;
    for (qsizetype index = 0; index < all.size(); ++index) {
        const Outcome outcome = readFile(index, true);
        if (outcome == Outcome::stopped)
            return {};
        if (outcome == Outcome::later)
            large.append(index);
    }
    result.mostEvents = most;
    if (!large.isEmpty() && soFar) {
        EventStoreEvents partial = result;
        const bool tooManyBefore = tooMany;
        partial.events = allFound();
        partial.incomplete = leftOut;
        partial.tooMany = tooMany;
        partial.partial = true;
        tooMany = tooManyBefore;
        soFar(std::move(partial));
    }
    for (const qsizetype index : std::as_const(large)) {
        if (readFile(index, false) == Outcome::stopped)
            return {};
    }
    // A file left unread now has no events to stand for it.
    lastFound = QList<QList<EventStoreEvent>>(all.size());
    result.events = allFound();
    result.incomplete = leftOut;
    result.tooMany = tooMany;
    found.clear();
    // Reading a large file, or many, leaves the allocator holding as much
    // again as the read needed, free but not given back (this thread's
    // arena is not the main one): what the process holds at rest follows
    // what it shows, not what it last read.
    if (bytesParsed >= trimAfterBytes)
        ::malloc_trim(0);
    return result;
}

void VdirEventStore::readEvents(const QDateTime &from, const QDateTime &to, QObject *context,
                                std::function<void(EventStoreEvents)> done)
{
    // The answer comes back through the store, which outlives its queue;
    // the caller may be gone by then. The answer before the large files is
    // posted from the queue ahead of the last, so it always comes first.
    QPointer<QObject> caller(context);
    auto answer = std::make_shared<std::function<void(EventStoreEvents)>>(std::move(done));
    auto soFar = [this, caller, answer](EventStoreEvents partial) {
        QMetaObject::invokeMethod(
            this,
            [caller, answer, partial = std::move(partial)]() mutable {
                if (caller)
                    (*answer)(std::move(partial));
            },
            Qt::QueuedConnection);
    };
    m_readQueue.run(
        this, [this, from, to, soFar] { return hasAccess() ? read(from, to, soFar) : EventStoreEvents{}; },
        [caller, answer](EventStoreEvents all) mutable {
            if (caller)
                (*answer)(std::move(all));
        });
}

QList<EventStoreReminder> VdirEventStore::remindersOf(const Item &item) const
{
    const std::optional<CalendarFileCache::Identity> identity = CalendarFileCache::identityOf(item.path);
    if (!identity || identity->size > maximumFileSize)
        return {};
    if (std::optional<QList<EventStoreReminder>> cached = m_cache.reminders(item.path, *identity))
        return *cached;
    const std::optional<QByteArray> bytes = readItem(item.path);
    if (!bytes)
        return {};
    // Only files that mention a to-do are parsed.
    QList<EventStoreReminder> found;
    if (ICalendar::mayHoldToDos(*bytes))
        found = ICalendar::reminders(*bytes, item.identifier);
    m_cache.setReminders(item.path, *identity, found);
    return found;
}

QList<EventStoreReminder> VdirEventStore::allReminders() const
{
    QList<EventStoreReminder> result;
    for (const Item &item : allItems())
        result += remindersOf(item);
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
    // The first calendar that already holds to-dos.
    const QStringList names = calendars();
    for (const QString &calendar : names) {
        for (const Item &item : items(calendar)) {
            if (!remindersOf(item).isEmpty())
                return calendar;
        }
    }
    // Else a list of its own, made with the first reminder (a folder of
    // that name that holds events is not it).
    const QString folder = root();
    const bool canMake = hasAccess() ? ::access(QFile::encodeName(folder).constData(), W_OK) == 0
                                     : canStartReminders();
    if (canMake) {
        for (int number = 1; number < 100; ++number) {
            const QString name =
                number == 1 ? newReminderListName : newReminderListName + u' ' + QString::number(number);
            const QString list = folder + u'/' + name;
            if (isAbsent(list) || (QFileInfo(list).isDir() && items(name).isEmpty()))
                return name;
        }
    }
    // Where no list can be made, a calendar that takes files will do.
    if (names.isEmpty())
        return std::nullopt;
    return names.first();
}

bool VdirEventStore::hasReminderList() const
{
    for (const Item &item : allItems()) {
        if (!remindersOf(item).isEmpty())
            return true;
    }
    return false;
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
    for (const EventStoreReminder &candidate : remindersOf(*item)) {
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
    if (!isPlainName(list))
        return listMissing();
    const QString folder = root() + u'/' + list;
    bool made = false;
    if (!hasAccess()) {
        // A fresh account: the first reminder makes the calendars folder.
        if (!canStartReminders() || !makePrivateFolder(root()))
            return listMissing();
        made = true;
    }
    if (isAbsent(folder)) {
        if (!makePrivateFolder(folder))
            return L10n::format(QStringLiteral("The reminders list could not be made in %@."),
                                QStringLiteral("The reminders list could not be made in %@."), {root()});
        made = true;
    }
    if (!QFileInfo(folder).isDir())
        return listMissing();
    if (made) {
        // The new folders are watched like the others.
        QMetaObject::invokeMethod(this, [this] { watchFolders(); }, Qt::QueuedConnection);
    }
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString path = folder + u'/' + uid + u".ics";
    const QByteArray bytes = ICalendar::newReminderFile(reminder, uid, QDateTime::currentDateTimeUtc());
    if (!AtomicFile::write(path, bytes, 0600))
        return L10n::format(QStringLiteral("The reminder could not be written to %@."),
                            QStringLiteral("The reminder could not be written to %@."), {folder});
    return std::nullopt;
}

std::optional<QString> VdirEventStore::setReminderCompleted(const QString &identifier, bool completed,
                                                            const QDateTime &at)
{
    std::optional<QString> uid;
    const std::optional<Item> item = itemOf(identifier, &uid);
    if (!item)
        return said(QStringLiteral("The reminder could not be read."));
    for (int attempt = 0; attempt < completionAttempts; ++attempt) {
        const std::optional<QByteArray> bytes = readItem(item->path);
        if (!bytes)
            return said(QStringLiteral("The reminder could not be read."));
        const ICalendar::Completion completion = ICalendar::withCompletion(*bytes, uid, completed, at);
        switch (completion.outcome) {
        case ICalendar::Completion::Outcome::unreadable: return said(QStringLiteral("The reminder could not be read."));
        case ICalendar::Completion::Outcome::repeating:
            return said(QStringLiteral("This reminder repeats; complete it in your calendar application."));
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
            return said(QStringLiteral("The reminder could not be saved."));
        return std::nullopt;
    }
    return said(QStringLiteral("The reminder kept changing while it was being saved; try again."));
}

void VdirEventStore::reload()
{
    m_cache.forgetAnswers();
    watchFolders();
}

void VdirEventStore::watchFolders()
{
    // The folders are listed on the queue; only the watch itself is set
    // here, once the listing is back (and only the latest listing counts).
    const quint64 generation = ++m_watchGeneration;
    m_readQueue.run(
        this,
        [this] {
            if (!hasAccess())
                return QStringList();
            QStringList folders{root()};
            for (const QString &calendar : calendars())
                folders.append(root() + u'/' + calendar);
            return folders;
        },
        [this, generation](const QStringList &folders) {
            if (generation != m_watchGeneration)
                return;
            m_watcher.setFolders(folders);
        });
}
