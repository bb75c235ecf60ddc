#include "QtStreamPlayerFactory.h"

#include "QtStreamPlayer.h"

std::unique_ptr<StreamPlayer> QtStreamPlayerFactory::create(const QUrl &address, double volume)
{
    return std::make_unique<QtStreamPlayer>(address, volume);
}
