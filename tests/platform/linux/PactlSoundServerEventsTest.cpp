// The sound server's event listener: which event lines count, and a
// listener that cannot run says so instead of leaving a stale mute behind.
#include "platform/linux/PactlSoundServerEvents.h"

#include "WaitFor.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PactlSoundServerEventsTest, OnlyOutputAndServerEventsCount)
{
    const struct
    {
        const char *line;
        bool counts;
    } cases[] = {
        {"Event 'change' on sink #52\n", true},
        {"Event 'change' on server #-1\n", true},
        {"Event 'new' on sink #3\n", true},
        {"Event 'change' on sink-input #812\n", false},
        {"Event 'change' on source #1\n", false},
        {"Event 'remove' on client #77\n", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PactlSoundServerEvents::concernsOutputs(c.line), c.counts) << c.line;
}

// A stand-in for the tool on the PATH: it prints the lines it is given and
// stays, as the real one does, or is missing.
struct PathWithTool
{
    explicit PathWithTool(const QByteArray &script)
    {
        if (!script.isEmpty()) {
            QFile tool(folder.filePath(QStringLiteral("pactl")));
            tool.open(QIODevice::WriteOnly);
            tool.write("#!/bin/sh\n" + script);
            tool.close();
            tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        saved = qgetenv("PATH");
        qputenv("PATH", folder.path().toLocal8Bit());
    }
    ~PathWithTool() { qputenv("PATH", saved); }

    QTemporaryDir folder;
    QByteArray saved;
};

TEST(PactlSoundServerEventsTest, AnOutputChangeCallsOnceAndTheListenerStays)
{
    PathWithTool path("[ \"$1\" = subscribe ] || exit 2\n"
                      "echo \"Event 'change' on sink-input #9\"\n"
                      "echo \"Event 'change' on sink #1\"\n"
                      "exec /bin/sleep 30\n");
    PactlSoundServerEvents events;
    int calls = 0;
    events.listen([&calls] { ++calls; });
    EXPECT_TRUE(waitFor([&] { return calls == 1; }));
    EXPECT_FALSE(waitFor([&] { return calls > 1; }, 300));
    EXPECT_TRUE(events.isListening());
}

TEST(PactlSoundServerEventsTest, AMissingToolIsNoListener)
{
    PathWithTool path("");
    PactlSoundServerEvents events;
    int calls = 0;
    events.listen([&calls] { ++calls; });
    EXPECT_TRUE(waitFor([&] { return calls == 1; }));
    EXPECT_FALSE(events.isListening());
}

} // namespace
