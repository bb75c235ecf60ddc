#include "SoundscapeAudioManager.h"

SoundscapeAudioManager::SoundscapeAudioManager(QObject *parent) : QObject(parent) {}
