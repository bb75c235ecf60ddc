#pragma once

#include "NotificationRequest.h"

#include <QStringList>

#include <functional>

// The desktop's notifications. Answers come later on the main thread,
// never from inside the call that asked.
class NotificationCenter
{
public:
    virtual ~NotificationCenter() = default;

    // Prepares whatever the desktop needs before the first notification;
    // there is no answer.
    virtual void requestAuthorization() = 0;

    // Shows the request now or keeps it until its delay has passed. A
    // pending request with the same identifier is replaced. The completion,
    // when given, learns whether the desktop accepted it (for a delayed
    // request: whether it was taken into the pending list).
    virtual void add(const NotificationRequest &request, std::function<void(bool)> completion) = 0;

    // The identifiers of the requests still waiting for their delay.
    virtual void pendingRequestIdentifiers(std::function<void(QStringList)> answer) = 0;

    virtual void removePendingRequests(const QStringList &identifiers) = 0;
};
