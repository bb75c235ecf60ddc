// What is read of a peer's answer, for answers that really crossed a private
// session bus (QtDBus hands some shapes over demarshalled, others still
// marshalled): the first entries of a list or a dictionary, and nothing of
// an answer of another shape.
#include "BusServiceThread.h"
#include "platform/linux/PeerAnswer.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QMutex>

#include <gtest/gtest.h>

namespace {

// Answers every call with the value it was given last.
class Answering : public QDBusVirtualObject
{
public:
    void answerWith(QVariant value)
    {
        QMutexLocker locker(&m_mutex);
        m_value = std::move(value);
    }
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        QMutexLocker locker(&m_mutex);
        connection.send(m_value.isValid() ? message.createReply(m_value)
                                          : message.createErrorReply(QDBusError::Failed, QStringLiteral("refused")));
        return true;
    }

private:
    QMutex m_mutex;
    QVariant m_value;
};

class PeerAnswerTest : public testing::Test
{
protected:
    // The first argument of the peer's answer to a call, as an adapter gets it.
    QVariant answered(QVariant value)
    {
        peer->answerWith(std::move(value));
        const QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.example.Peer"),
                                                                 QStringLiteral("/peer"), QStringLiteral("org.example.Peer"),
                                                                 QStringLiteral("Ask"));
        return PeerAnswer::firstArgument(QDBusConnection::sessionBus().call(call, QDBus::Block, 10000));
    }

    BusServiceThread services;
    Answering *peer = services.serveVirtually(services.connect({QStringLiteral("org.example.Peer")}),
                                              QStringLiteral("/peer"), std::make_unique<Answering>());
};

QStringList numbered(const QString &prefix, int count)
{
    QStringList texts;
    for (int n = 0; n < count; ++n)
        texts.append(prefix + QString::number(n));
    return texts;
}

TEST_F(PeerAnswerTest, OnlyTheFirstEntriesOfAHugeAnswerAreRead)
{
    const QStringList many = numbered(QStringLiteral("entry"), 200000);
    const QStringList strings = PeerAnswer::strings(answered(many));
    EXPECT_EQ(strings, many.mid(0, PeerAnswer::listEntries));
    // Inside a variant too.
    EXPECT_EQ(PeerAnswer::strings(answered(QVariant::fromValue(QDBusVariant(many))).value<QDBusVariant>().variant()),
              many.mid(0, PeerAnswer::listEntries));

    QList<QDBusObjectPath> paths;
    for (const QString &name : numbered(QStringLiteral("/devices/d"), 10000))
        paths.append(QDBusObjectPath(name));
    EXPECT_EQ(PeerAnswer::objectPaths(answered(QVariant::fromValue(paths))), paths.mid(0, PeerAnswer::listEntries));

    QVariantMap properties;
    for (const QString &key : numbered(QStringLiteral("key"), 10000))
        properties.insert(key, key.size());
    const QVariantMap read = PeerAnswer::properties(answered(properties));
    ASSERT_EQ(read.size(), PeerAnswer::dictionaryEntries);
    for (auto entry = read.cbegin(); entry != read.cend(); ++entry)
        EXPECT_EQ(entry.value(), properties.value(entry.key())) << qPrintable(entry.key());
    // A dictionary inside the dictionary stays marshalled until it is read
    // in turn.
    QVariantMap outer{{QStringLiteral("Metadata"), properties}};
    const QVariant inner = PeerAnswer::properties(answered(outer)).value(QStringLiteral("Metadata"));
    EXPECT_EQ(PeerAnswer::properties(inner, 3).size(), 3);
}

TEST_F(PeerAnswerTest, AnAnswerOfAnotherShapeOrNoAnswerReadsAsEmpty)
{
    qDBusRegisterMetaType<QMap<QString, QString>>();
    const QStringList texts{QStringLiteral("a"), QStringLiteral("b")};
    const QList<int> numbers{1, 2, 3};
    const QMap<QString, QString> textMap{{QStringLiteral("k"), QStringLiteral("v")}};
    const struct
    {
        const char *what;
        QVariant answer;
    } cases[] = {
        {"a number", 7},
        {"a list of numbers", QVariant::fromValue(numbers)},
        {"a dictionary of texts", QVariant::fromValue(textMap)},
        {"an error", QVariant()},
    };
    for (const auto &each : cases) {
        const QVariant answer = answered(each.answer);
        EXPECT_TRUE(PeerAnswer::strings(answer).isEmpty()) << each.what;
        EXPECT_TRUE(PeerAnswer::objectPaths(answer).isEmpty()) << each.what;
        EXPECT_TRUE(PeerAnswer::properties(answer).isEmpty()) << each.what;
    }
    // Each reader takes its own shape only.
    EXPECT_TRUE(PeerAnswer::objectPaths(answered(texts)).isEmpty());
    EXPECT_TRUE(PeerAnswer::properties(answered(texts)).isEmpty());
}

} // namespace
