// Remote messages: a look at the feed now and then, each message shown once.
#include "state/AppState.h"

#include "base/Clock.h"
#include "base/Preferences.h"
#include "services/NotificationService.h"
#include "services/RemoteAppMessage.h"
#include "services/RemoteAppMessageService.h"

#include <QJsonArray>
#include <QPointer>
#include <QRegularExpression>

namespace {

const QString deliveredMessagesKey = QStringLiteral("deliveredRemoteAppMessageIDs");

// A whole decimal number with an optional sign, within the integer range;
// anything else (a dotted version, "Unknown") is build 0.
int buildNumber(const QString &text)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (!wholeNumber.match(text).hasMatch())
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

void AppState::checkRemoteMessageIfNeeded(bool force)
{
    const QDateTime now = m_clock.now();
    if (!force && secondsBetween(m_lastRemoteMessageCheck, now) <= remoteMessageCheckInterval)
        return;
    // Stamped before the feed is known, so a build without one, or a look
    // that fails, waits the full interval too.
    m_lastRemoteMessageCheck = now;
    const std::optional<QUrl> feedURL = m_remoteMessageFeedURL ? m_remoteMessageFeedURL() : std::nullopt;
    if (!feedURL)
        return;
    QPointer<AppState> self(this);
    m_remoteMessageService->fetchActiveMessage(*feedURL, buildNumber(m_buildNumberText), m_clock.now(),
                                               [self](RemoteAppMessageService::Outcome outcome) {
                                                   if (!self || !outcome.ok() || !outcome.value())
                                                       return;
                                                   self->deliverRemoteMessageIfNeeded(*outcome.value());
                                               });
}

void AppState::deliverRemoteMessageIfNeeded(const RemoteAppMessage &message)
{
    if (m_preferences.stringList(deliveredMessagesKey).value_or(QStringList()).contains(message.id))
        return;
    QPointer<AppState> self(this);
    m_notificationService->send(message.title, message.body, std::nullopt, [self, id = message.id](bool accepted) {
        // Recorded only once the desktop has taken the notification; a
        // refused one is offered again at the next look.
        if (!accepted || !self)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, id] {
                if (!self)
                    return;
                QStringList delivered = self->m_preferences.stringList(deliveredMessagesKey).value_or(QStringList());
                if (delivered.contains(id))
                    return;
                delivered.append(id);
                self->m_preferences.setValue(deliveredMessagesKey, QJsonArray::fromStringList(delivered));
            },
            Qt::QueuedConnection);
    });
}
