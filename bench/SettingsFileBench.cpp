// The memory a settings file takes: opens the settings on the file given as
// the program does at start-up, reads keys the program reads and writes one
// change back, then prints the process's peak resident memory (VmHWM) and its
// anonymous resident memory at rest (RssAnon), both beyond what the process
// held before the settings were opened. bench/settings-memory.sh runs it
// for every file.
//
//   SettingsFileBench FILE
#include "platform/linux/JsonFilePreferences.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// The value of a line of /proc/self/status, in KiB.
long statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc < 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const qint64 fileBytes = QFileInfo(path).size();
    const long hwmBefore = statusKiB("VmHWM");
    const long anonBefore = statusKiB("RssAnon");
    {
        JsonFilePreferences preferences(path);
        long read = 0;
        for (const char *key : {"appLanguage", "railEdge", "railSize", "railModuleOrder", "clipboardHistoryLimit"})
            read += preferences.contains(QString::fromLatin1(key));
        preferences.setValue(QStringLiteral("railEdge"), QStringLiteral("left"));
        preferences.flush();
        const long hwm = statusKiB("VmHWM");
        const long anon = statusKiB("RssAnon");
        std::printf("file %9.1f MB  peak +%7.1f MiB  at rest +%7.1f MiB  (%ld of 5 keys read)\n",
                    double(fileBytes) / 1e6, double(hwm - hwmBefore) / 1024, double(anon - anonBefore) / 1024, read);
    }
    return 0;
}
