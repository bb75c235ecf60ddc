// What a D-Bus peer may answer: a value of any shape and length, built
// from the input, crosses a private connection and is read the way the
// adapters read answers, dictionaries inside dictionaries included. Only so
// many entries are ever kept, and an answer of another shape reads as empty.
#include "FuzzInput.h"
#include "FuzzSupport.h"
#include "platform/linux/PeerAnswer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusServer>
#include <QDBusSignature>
#include <QDBusVariant>
#include <QDBusVirtualObject>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

// Answers every call with the value it was given last, or with an error.
class Answering final : public QDBusVirtualObject
{
public:
    QVariant value;

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        connection.send(value.isValid() ? message.createReply(value)
                                        : message.createErrorReply(QDBusError::Failed, QStringLiteral("refused")));
        return true;
    }
};

// The two ends of one peer-to-peer connection, inside this process.
class PeerConnection
{
public:
    PeerConnection()
    {
        QObject::connect(&m_server, &QDBusServer::newConnection, &m_server, [this](const QDBusConnection &peer) {
            m_peer = peer;
            m_peer->registerVirtualObject(QStringLiteral("/peer"), &answering);
        });
        m_client = QDBusConnection::connectToPeer(m_server.address(), QStringLiteral("fuzz-peer"));
        FuzzSupport::waitUntil([this] { return m_client->isConnected() && m_peer.has_value(); });
    }

    // The peer's answer to one call, as the adapters receive it.
    QDBusMessage ask()
    {
        const QDBusMessage call = QDBusMessage::createMethodCall(QString(), QStringLiteral("/peer"),
                                                                 QStringLiteral("org.example.Peer"),
                                                                 QStringLiteral("Ask"));
        QDBusPendingCall pending = m_client->asyncCall(call, 10000);
        FuzzSupport::waitUntil([&pending] { return pending.isFinished(); });
        return pending.reply();
    }

    Answering answering;

private:
    QDBusServer m_server;
    std::optional<QDBusConnection> m_client;
    std::optional<QDBusConnection> m_peer;
};

QString text(FuzzInput &input)
{
    // D-Bus carries no NUL inside a string.
    return QString::fromUtf8(input.randomLengthBytes(64)).remove(QChar(0));
}

QDBusObjectPath objectPath(FuzzInput &input)
{
    return QDBusObjectPath(QStringLiteral("/devices/d") + QString::number(input.integral<uint16_t>()));
}

// How many entries a container gets: mostly a few, now and then more than
// any limit keeps.
int entryCount(FuzzInput &input)
{
    const uint8_t count = input.integral<uint8_t>();
    return count < 0xF0 ? count % 8 : 300 + (count - 0xF0) * 40;
}

QVariant value(FuzzInput &input, int depth)
{
    const int kinds = depth > 0 ? 12 : 6;
    switch (input.integralInRange<int>(0, kinds - 1)) {
    case 0:
        return text(input);
    case 1:
        return input.integral<int32_t>();
    case 2:
        return input.boolean();
    case 3:
        return QVariant::fromValue(objectPath(input));
    case 4:
        return QVariant::fromValue(input.integral<quint64>());
    case 5:
        return QVariant::fromValue(QDBusSignature(QStringLiteral("a{sv}")));
    case 6:
        return QVariant::fromValue(QDBusVariant(value(input, depth - 1)));
    case 7: {
        QStringList texts;
        for (int n = entryCount(input); n > 0 && input.remainingBytes() > 0; --n)
            texts.append(text(input));
        return texts;
    }
    case 8: {
        QList<QDBusObjectPath> paths;
        for (int n = entryCount(input); n > 0 && input.remainingBytes() > 0; --n)
            paths.append(objectPath(input));
        return QVariant::fromValue(paths);
    }
    case 9: {
        QVariantMap properties;
        for (int n = entryCount(input); n > 0 && input.remainingBytes() > 0; --n) {
            // The key first: the order of a call's arguments is the compiler's.
            const QString key = text(input);
            properties.insert(key, value(input, depth - 1));
        }
        return properties;
    }
    case 10: {
        QVariantList values;
        for (int n = entryCount(input); n > 0 && input.remainingBytes() > 0; --n)
            values.append(QVariant::fromValue(QDBusVariant(value(input, depth - 1))));
        return values;
    }
    default:
        return input.randomLengthBytes(256);
    }
}

// Reads an answer with every reader, and what a dictionary holds in turn.
void read(const QVariant &answer, qsizetype limit, int depth)
{
    if (PeerAnswer::strings(answer, limit).size() > limit || PeerAnswer::objectPaths(answer, limit).size() > limit)
        __builtin_trap();
    const QVariantMap properties = PeerAnswer::properties(answer, limit);
    if (properties.size() > limit)
        __builtin_trap();
    if (depth == 0)
        return;
    for (const QVariant &inner : properties)
        read(inner, PeerAnswer::listEntries, depth - 1);
    if (answer.userType() == qMetaTypeId<QDBusVariant>())
        read(answer.value<QDBusVariant>().variant(), limit, depth - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::application();
    // Kept to the end of the process, past QtDBus's own teardown.
    static PeerConnection &connection = *new PeerConnection;
    FuzzInput input(data, size);
    const qsizetype limit = input.integralInRange<int>(0, 300);
    connection.answering.value = input.boolean() ? value(input, 3) : QVariant();

    const QDBusMessage reply = connection.ask();
    const QVariant answer = PeerAnswer::firstArgument(reply);
    if (!connection.answering.value.isValid() && answer.isValid())
        __builtin_trap();
    read(answer, limit, 3);
    return 0;
}
