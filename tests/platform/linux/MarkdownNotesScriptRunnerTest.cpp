#include "MemoryPreferences.h"
#include "WaitFor.h"
#include "platform/linux/MarkdownNotesScriptRunner.h"
#include "services/NotesService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <sys/stat.h>

namespace {

template <typename T>
T await(std::function<void(std::function<void(T)>)> start)
{
    std::optional<T> result;
    start([&](T value) { result.emplace(std::move(value)); });
    waitFor([&] { return result.has_value(); });
    return std::move(*result);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

class MarkdownNotesTest : public testing::Test
{
protected:
    QString root() const { return QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME") + u"/Amvo/Notes"); }

    QList<AppleNoteItem> notes(int limit = 6)
    {
        auto result = await<NotesResult<QList<AppleNoteItem>>>([&](auto done) { service.fetchTovikNotes(limit, done); });
        EXPECT_TRUE(result.succeeded());
        return result.succeeded() ? result.value() : QList<AppleNoteItem>();
    }
    QList<AppleNoteFolder> folders()
    {
        auto result = await<NotesResult<QList<AppleNoteFolder>>>([&](auto done) { service.fetchNoteFolders(done); });
        EXPECT_TRUE(result.succeeded());
        return result.succeeded() ? result.value() : QList<AppleNoteFolder>();
    }
    NotesResult<std::monostate> save(const QString &title, const QString &body,
                                     std::optional<AppleNoteFolder> folder = std::nullopt)
    {
        return await<NotesResult<std::monostate>>([&](auto done) { service.saveNote(title, body, folder, done); });
    }

    MemoryPreferences preferences;
    QStringList opened;
    MarkdownNotesScriptRunner runner{preferences, [this](const QString &path) {
                                         opened.append(path);
                                         return true;
                                     }};
    NotesService service{runner};
};

TEST_F(MarkdownNotesTest, SavedNotesComeBackAsRecentNotesInTheirFolders)
{
    EXPECT_TRUE(await<bool>([&](auto done) { service.requestAutomationAccess(done); }));
    EXPECT_TRUE(QFileInfo(root()).isDir());

    ASSERT_TRUE(save(u"Groceries"_qs, u"milk\neggs"_qs).succeeded());
    ASSERT_TRUE(save(u""_qs, u"Only a body"_qs).succeeded());
    // The same title twice keeps both notes.
    ASSERT_TRUE(save(u"Groceries"_qs, u"bread"_qs).succeeded());

    QFile first(root() + u"/Amvo/Groceries.md");
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "# Groceries\n\nmilk\neggs\n");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(first.fileName()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(QFileInfo::exists(root() + u"/Amvo/Groceries 2.md"));

    writeFile(root() + u"/Work/Projects/Plan.md", "Not a heading\n");
    writeFile(root() + u"/.hidden/Secret.md", "# Secret\n");
    writeFile(root() + u"/Work/readme.txt", "not a note");

    const QList<AppleNoteFolder> list = folders();
    QStringList ids;
    for (const AppleNoteFolder &folder : list)
        ids.append(folder.id + u'=' + folder.displayName());
    EXPECT_EQ(ids, QStringList({u"Amvo=Amvo"_qs, u"Work/Projects=Projects"_qs, u"Work=Work"_qs}));

    const QList<AppleNoteItem> recent = notes();
    QStringList titles;
    for (const AppleNoteItem &note : recent)
        titles.append(note.id + u'=' + note.title);
    titles.sort();
    EXPECT_EQ(titles, QStringList({u"Amvo/Amvo Note.md=Amvo Note"_qs, u"Amvo/Groceries 2.md=Groceries"_qs,
                                   u"Amvo/Groceries.md=Groceries"_qs, u"Work/Projects/Plan.md=Plan"_qs}));
    for (const AppleNoteItem &note : recent) {
        EXPECT_TRUE(note.modifiedDate.has_value());
        EXPECT_FALSE(note.modifiedText.isEmpty());
    }

    // Into a chosen folder; one that no longer resolves falls back to its name.
    ASSERT_TRUE(save(u"Roadmap"_qs, u"Q3"_qs, list[1]).succeeded());
    EXPECT_TRUE(QFileInfo::exists(root() + u"/Work/Projects/Roadmap.md"));
    ASSERT_TRUE(save(u"Lost"_qs, u"x"_qs, AppleNoteFolder{u"Gone/Away"_qs, u"Away"_qs, {}}).succeeded());
    EXPECT_TRUE(QFileInfo::exists(root() + u"/Away/Lost.md"));
}

TEST_F(MarkdownNotesTest, OpensNotesInsideTheFolderOnly)
{
    writeFile(root() + u"/Work/Plan.md", "# Plan\n");
    writeFile(root() + u"/../outside.md", "# Outside\n");
    QFile::link(root() + u"/../outside.md", root() + u"/Work/link.md");

    for (const QString &id : {u"Work/Plan.md"_qs, u"../outside.md"_qs, u"Work/../../outside.md"_qs,
                              u"/etc/passwd"_qs, u"Work/link.md"_qs, u"Work"_qs}) {
        service.openNote(id);
    }
    service.waitForIdle();
    EXPECT_EQ(opened, QStringList({root() + u"/Work/Plan.md"}));
}

TEST_F(MarkdownNotesTest, AMissingFolderHasNoNotesAndAnUnreadableOneFails)
{
    EXPECT_TRUE(notes().isEmpty());
    EXPECT_TRUE(folders().isEmpty());

    // A file where the folder should be: reading fails, and the failure is
    // reported as one.
    const QString blocked = root() + u"-blocked";
    writeFile(blocked, "x");
    preferences.setValue(MarkdownNotesScriptRunner::rootPreferenceKey, blocked);
    EXPECT_FALSE(await<NotesResult<QList<AppleNoteFolder>>>([&](auto done) { service.fetchNoteFolders(done); })
                     .succeeded());
    EXPECT_FALSE(await<bool>([&](auto done) { service.requestAutomationAccess(done); }));
    const auto refused = save(u"T"_qs, u"B"_qs);
    ASSERT_FALSE(refused.succeeded());
    EXPECT_THAT(refused.error().errorDescription().toStdString(),
                testing::StartsWith("The notes folder rejected the note: "));
}

} // namespace
