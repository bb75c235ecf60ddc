#include "HostileHome.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <sys/stat.h>
#include <sys/types.h>

HostileHome::HostileHome(const QString &home, const QString &calendars)
    : m_home(QDir(home).absolutePath())
    , m_calendars(calendars)
{
}

bool HostileHome::fail(const QString &why)
{
    m_error = why;
    return false;
}

bool HostileHome::write()
{
    m_trayFiles.clear();
    const QString folder = m_home + QStringLiteral("/Hostile");
    if (!QDir().mkpath(folder + QStringLiteral("/many")))
        return fail(u"cannot make " + folder);

    for (int n = 0; n < smallFileCount; ++n) {
        QFile small(folder + QStringLiteral("/many/note-%1.txt").arg(n, 3, 10, QLatin1Char('0')));
        if (!small.open(QIODevice::WriteOnly) || small.write(QByteArray("note ") + QByteArray::number(n) + '\n') < 0)
            return fail(u"cannot write " + small.fileName());
        m_trayFiles.append(small.fileName());
    }

    // A gigabyte with no extension, so only its bytes tell what it is;
    // sparse, so it costs the disk nothing.
    const QString sparse = folder + QStringLiteral("/disk-image");
    QFile big(sparse);
    if (!big.open(QIODevice::WriteOnly) || !big.resize(sparseSize))
        return fail(u"cannot make the sparse file " + sparse);
    big.close();
    m_trayFiles.append(sparse);

    // Opening a named pipe to read it waits for a writer that never comes.
    const QString pipe = folder + QStringLiteral("/a pipe");
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0)
        return fail(u"cannot make the pipe " + pipe);
    m_trayFiles.append(pipe);

    // One bit a pixel keeps the picture small to draw and to store (a few
    // hundred kilobytes); decoded at full size it would take over half a
    // gigabyte.
    m_hugePicture = folder + QStringLiteral("/huge.png");
    QImage picture(pictureSide, pictureSide, QImage::Format_Mono);
    if (picture.isNull())
        return fail(QStringLiteral("cannot draw the huge picture"));
    picture.fill(1);
    if (!picture.save(m_hugePicture, "PNG"))
        return fail(u"cannot write " + m_hugePicture);

    // Where a folder of calendars is expected, a named pipe.
    if (!QDir(m_calendars).removeRecursively())
        return fail(u"cannot remove " + m_calendars);
    QDir().mkpath(QFileInfo(m_calendars).absolutePath());
    if (::mkfifo(QFile::encodeName(m_calendars).constData(), 0600) != 0)
        return fail(u"cannot make the pipe " + m_calendars);
    return true;
}
