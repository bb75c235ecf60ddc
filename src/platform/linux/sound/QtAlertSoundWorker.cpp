#include "QtAlertSoundWorker.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>

QtAlertSoundWorker::QtAlertSoundWorker() = default;

QtAlertSoundWorker::~QtAlertSoundWorker() = default;

void QtAlertSoundWorker::start(const QString &path, double volume)
{
    QFile file(path);
    const double duration = file.open(QIODevice::ReadOnly) ? waveDuration(file.read(4096)) : 0;
    if (duration > 0) {
        m_effect = std::make_unique<QSoundEffect>();
        m_effect->setSource(QUrl::fromLocalFile(path));
        m_effect->setVolume(float(volume));
        // Plays as soon as it has loaded.
        m_effect->play();
    }
    Q_EMIT started(duration);
}

double QtAlertSoundWorker::waveDuration(const QByteArray &header)
{
    if (header.size() < 44 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE")
        return 0;
    // Walk the chunks for the format's byte rate and the data's size.
    quint32 byteRate = 0;
    qsizetype offset = 12;
    while (offset + 8 <= header.size()) {
        const QByteArray id = header.mid(offset, 4);
        const quint32 size = qFromLittleEndian<quint32>(header.constData() + offset + 4);
        // The byte rate is the four bytes at 16 from the chunk's start.
        if (id == "fmt " && offset + 20 <= header.size())
            byteRate = qFromLittleEndian<quint32>(header.constData() + offset + 16);
        if (id == "data")
            return byteRate > 0 ? double(size) / byteRate : 0;
        offset += 8 + qsizetype(size) + (size & 1);
    }
    return 0;
}
