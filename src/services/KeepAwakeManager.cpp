#include "KeepAwakeManager.h"

KeepAwakeManager::KeepAwakeManager(QObject *parent) : QObject(parent) {}

void KeepAwakeManager::start(double) {}

void KeepAwakeManager::stop(bool clearMessage)
{
    m_session.reset();
    if (clearMessage)
        m_statusMessage.clear();
}
