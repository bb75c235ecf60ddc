// Feeds a fuzz target its seeds the way libFuzzer starts a run (the empty
// input first, then every file of the seed folders, each in a buffer of its
// own size), without libFuzzer: the test build compiles every target into
// this one program, so a change that breaks a target or that a seed
// crashes fails the suite, not the next fuzz run.
//
//   amvo_fuzz_replay <target> <seed folder>...
#include "FuzzTargets.h"

#include <QDirIterator>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

QStringList seedFiles(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <target> <seed folder>...\n", argv[0]);
        return 2;
    }
    FuzzTarget target = nullptr;
    for (const FuzzTargetEntry &entry : fuzzTargets) {
        if (std::strcmp(entry.name, argv[1]) == 0)
            target = entry.testOneInput;
    }
    if (!target) {
        std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
        return 2;
    }

    QStringList files;
    for (int n = 2; n < argc; ++n) {
        const QStringList found = seedFiles(QFile::decodeName(argv[n]));
        if (found.isEmpty()) {
            // A folder that lost its seeds would pass while testing nothing.
            std::fprintf(stderr, "no seeds in %s\n", argv[n]);
            return 1;
        }
        files += found;
    }

    const auto run = [target](const QByteArray &bytes) {
        // Exactly as large as the input, so that a read past its end is
        // caught by the address sanitizer.
        const std::unique_ptr<uint8_t[]> input(new uint8_t[size_t(bytes.size())]);
        std::memcpy(input.get(), bytes.constData(), size_t(bytes.size()));
        target(input.get(), size_t(bytes.size()));
    };
    run(QByteArray());
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        // The seed at fault is the last one named.
        std::fprintf(stderr, "%s\n", qPrintable(path));
        run(file.readAll());
    }
    std::printf("%s: %lld seeds replayed\n", argv[1], static_cast<long long>(files.size()));
    return 0;
}
