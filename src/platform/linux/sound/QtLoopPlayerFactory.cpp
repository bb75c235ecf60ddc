#include "QtLoopPlayerFactory.h"

#include "QtLoopPlayer.h"

#include <QFile>

std::unique_ptr<LoopPlayer> QtLoopPlayerFactory::create(const QString &filePath)
{
    // The decoder reports a bad file only later; a file that cannot even be
    // opened is refused at once.
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return std::make_unique<QtLoopPlayer>(filePath);
}
