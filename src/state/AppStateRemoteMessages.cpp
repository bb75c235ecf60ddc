// Remote messages: a look at the feed now and then, each message shown once.
#include "state/AppState.h"

#include "platform/Clock.h"

void AppState::checkRemoteMessageIfNeeded(bool force)
{
    const QDateTime now = m_clock.now();
    if (!force && secondsBetween(m_lastRemoteMessageCheck, now) <= remoteMessageCheckInterval)
        return;
    m_lastRemoteMessageCheck = now;
}

void AppState::deliverRemoteMessageIfNeeded(const RemoteAppMessage &) {}
