// A record file left by another version, a crash or a hand edit: every kind
// of record is read from the same bytes, through the store, as at start-up.
// A file that cannot be used must never become writable.
#include "core/ClipboardItem.h"
#include "core/LocalStore.h"
#include "core/PomodoroState.h"
#include "core/PrayerDay.h"
#include "core/PrayerSettings.h"
#include "core/SavedLink.h"
#include "core/WebSearchProvider.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One folder serves every input of the process, so each run overwrites the six files of the
    // run before it.
    static QTemporaryDir folder;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    LocalStore store(folder.path());
    const QList<LocalStore::Key> keys{LocalStore::Key::links,    LocalStore::Key::webSearchProviders,
                                      LocalStore::Key::clipboardItems, LocalStore::Key::pomodoro,
                                      LocalStore::Key::prayerDay, LocalStore::Key::prayerSettings};
    for (LocalStore::Key key : keys) {
        QFile file(store.fileOf(key));
        // Truncating matters because the folder is reused: after an input of 100 bytes, one of 10
        // must leave a file of 10. The file object ends with each pass, which closes it and
        // flushes its buffer before the loads below.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            __builtin_trap();
    }

    // The loads come before any question about writability, since their outcomes are what the
    // store's answers are compared with. Only success or refusal is kept, not the values.
    const bool links = store.loadList<SavedLink>(LocalStore::Key::links).has_value();
    const bool providers = store.loadList<WebSearchProvider>(LocalStore::Key::webSearchProviders).has_value();
    const bool clipboard = store.loadList<ClipboardItem>(LocalStore::Key::clipboardItems).has_value();
    const bool pomodoro = store.loadRecord<PomodoroState>(LocalStore::Key::pomodoro).has_value();
    const bool day = store.loadRecord<PrayerDay>(LocalStore::Key::prayerDay).has_value();
    const bool settings = store.loadRecord<PrayerSettings>(LocalStore::Key::prayerSettings).has_value();

    // Compared both ways and key by key: a refused file must not be writable, and an accepted one
    // must be. The same bytes may load for one kind and fail for another.
    if (store.isWritable(LocalStore::Key::links) != links
        || store.isWritable(LocalStore::Key::webSearchProviders) != providers
        || store.isWritable(LocalStore::Key::clipboardItems) != clipboard
        || store.isWritable(LocalStore::Key::pomodoro) != pomodoro
        || store.isWritable(LocalStore::Key::prayerDay) != day
        || store.isWritable(LocalStore::Key::prayerSettings) != settings)
        __builtin_trap();
    return 0;
}
