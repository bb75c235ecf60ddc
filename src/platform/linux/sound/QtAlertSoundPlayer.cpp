#include "QtAlertSoundPlayer.h"

#include <QApplication>
#include <QFile>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>

namespace {

class EffectSound final : public AlertSoundPlayer::Sound
{
public:
    EffectSound(const QString &path, double volume, double duration) : m_duration(duration)
    {
        m_effect.setSource(QUrl::fromLocalFile(path));
        m_effect.setVolume(float(volume));
        // Plays as soon as it has loaded.
        m_effect.play();
    }
    double duration() const override { return m_duration; }

private:
    QSoundEffect m_effect;
    double m_duration;
};

} // namespace

double QtAlertSoundPlayer::waveDuration(const QByteArray &header)
{
    if (header.size() < 44 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE")
        return 0;
    // Walk the chunks for the format's byte rate and the data's size.
    quint32 byteRate = 0;
    qsizetype offset = 12;
    while (offset + 8 <= header.size()) {
        const QByteArray id = header.mid(offset, 4);
        const quint32 size = qFromLittleEndian<quint32>(header.constData() + offset + 4);
        if (id == "fmt " && offset + 16 <= header.size())
            byteRate = qFromLittleEndian<quint32>(header.constData() + offset + 16);
        if (id == "data")
            return byteRate > 0 ? double(size) / byteRate : 0;
        offset += 8 + qsizetype(size) + (size & 1);
    }
    return 0;
}

std::shared_ptr<AlertSoundPlayer::Sound> QtAlertSoundPlayer::play(const QString &path, double volume)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const double duration = waveDuration(file.read(4096));
    // Only PCM WAVE files can be played as effects.
    if (duration <= 0)
        return nullptr;
    return std::make_shared<EffectSound>(path, volume, duration);
}

void QtAlertSoundPlayer::beep()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}
