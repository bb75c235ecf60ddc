#pragma once

#include "cards/filetray/FileFacts.h"

#include <QHash>
#include <QObject>

#include <optional>

// The facts of the files the cards show, looked at off the main thread on
// Amvo's workers and kept per path; a file's type is sniffed again only
// when its size or modification time changed. Painting reads memory only,
// so a file on a stalled mount or a pipe never holds up the rail. Main
// thread.
class FileFactsCache : public QObject
{
    Q_OBJECT
public:
    static FileFactsCache &shared();

    // The paths remembered at most; the longest unused go first.
    static constexpr qsizetype maximumEntries = 256;

    // What is known of the file, from memory; nothing until a first look
    // has come back, and then a first look is started.
    std::optional<FileFacts> request(const QString &path);
    // Looks at the file again (once at a time per path); changed() follows
    // when anything differs.
    void refresh(const QString &path);

    qsizetype entryCount() const { return m_entries.size(); }
    // How many looks at the file system were started so far.
    int looksStarted() const { return m_looksStarted; }

    // One look at the file system, on any thread; the type is taken from
    // what is known when the file is the same version.
    static FileFacts look(const QString &path, const std::optional<FileFacts> &known);

Q_SIGNALS:
    void changed(const QString &path);

private:
    struct Entry
    {
        std::optional<FileFacts> facts;
        quint64 generation = 0;
        bool looking = false;
        quint64 lastUse = 0;
    };
    void evictIfNeeded();

    QHash<QString, Entry> m_entries;
    quint64 m_generation = 0;
    quint64 m_uses = 0;
    int m_looksStarted = 0;
};
