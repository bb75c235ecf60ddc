#include "QuranAudioManager.h"

QuranAudioManager::QuranAudioManager(QObject *parent) : QObject(parent) {}
