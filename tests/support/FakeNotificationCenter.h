#pragma once

#include "platform/NotificationCenter.h"

#include <QList>

#include <functional>
#include <map>

// A notification centre whose pending-list answers wait until the test
// releases them, in any order it likes, so that races between requests can
// be played out exactly.
class FakeNotificationCenter final : public NotificationCenter
{
public:
    void requestAuthorization() override { ++authorizationRequests; }
    void add(const NotificationRequest &request, std::function<void(bool)> completion) override
    {
        added.append(request);
        if (request.delay)
            pending[request.identifier] = request;
        else
            delivered.append(request);
        if (completion)
            completion(acceptsRequests);
    }
    void pendingRequestIdentifiers(std::function<void(QStringList)> answer) override
    {
        if (answersWithPendingAtQuery) {
            // The list as it stood when asked, as a centre that queues its
            // work in order gives it.
            const QStringList identifiers = pendingIdentifiers();
            heldAnswers.append([answer = std::move(answer), identifiers](const QStringList &) { answer(identifiers); });
            return;
        }
        heldAnswers.append(std::move(answer));
    }
    void removePendingRequests(const QStringList &identifiers) override
    {
        removals.append(identifiers);
        for (const QString &identifier : identifiers)
            pending.erase(identifier);
    }

    // Answers the held query at the index with the pending list as it is now.
    void answer(int index = 0)
    {
        auto answer = heldAnswers.takeAt(index);
        QStringList identifiers;
        for (const auto &entry : pending)
            identifiers.append(entry.first);
        answer(identifiers);
    }
    void answerAll()
    {
        while (!heldAnswers.isEmpty())
            answer(0);
    }
    QStringList pendingIdentifiers() const
    {
        QStringList identifiers;
        for (const auto &entry : pending)
            identifiers.append(entry.first);
        return identifiers;
    }

    bool acceptsRequests = true;
    // Answers carry the pending list of the moment of the query, not of
    // the moment the test releases them.
    bool answersWithPendingAtQuery = false;
    int authorizationRequests = 0;
    std::map<QString, NotificationRequest> pending;
    QList<NotificationRequest> added;
    QList<NotificationRequest> delivered;
    QList<QStringList> removals;
    QList<std::function<void(QStringList)>> heldAnswers;
};
