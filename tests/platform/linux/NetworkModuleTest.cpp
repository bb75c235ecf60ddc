#include "platform/linux/NetworkModule.h"

#include "AsyncResult.h"
#include "LoopbackHttpServer.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

TEST(NetworkModule, LoadsAtTheFirstRequestAndServesEveryOneMadeMeanwhile)
{
    LoopbackHttpServer server;
    server.route(QStringLiteral("/one"), {200, "first", "text/plain"});
    server.route(QStringLiteral("/two"), {404, "missing", "text/plain"});
    NetworkModule network({QStringLiteral("/nonexistent/libamvo_network.so"), QStringLiteral(AMVO_NETWORK_MODULE)});
    EXPECT_FALSE(network.isLoaded());

    QObject owner;
    AsyncResult<HttpResponse> first;
    AsyncResult<HttpResponse> second;
    network.get(HttpRequest{server.url(QStringLiteral("/one"))}, &owner, {}, first.callback());
    network.get(HttpRequest{server.url(QStringLiteral("/two"))}, &owner, {}, second.callback());
    // Loaded on a worker: the call returns before the module is there.
    EXPECT_FALSE(network.isLoaded());

    ASSERT_TRUE(first.wait().has_value());
    ASSERT_TRUE(second.wait().has_value());
    EXPECT_TRUE(network.isLoaded());
    EXPECT_FALSE(first.wait()->transportError);
    EXPECT_EQ(first.wait()->body, "first");
    EXPECT_TRUE(first.wait()->isSuccessStatus());
    EXPECT_FALSE(second.wait()->transportError);
    EXPECT_EQ(second.wait()->status, 404);
}

TEST(NetworkModule, ARequestWhoseOwnerWentWhileLoadingNeverCompletes)
{
    LoopbackHttpServer server;
    server.route(QStringLiteral("/one"), {200, "first", "text/plain"});
    NetworkModule network({QStringLiteral(AMVO_NETWORK_MODULE)});

    int abandonedCalls = 0;
    auto gone = std::make_unique<QObject>();
    network.get(HttpRequest{server.url(QStringLiteral("/one"))}, gone.get(), {},
                [&abandonedCalls](const HttpResponse &) { ++abandonedCalls; });
    gone.reset();
    QObject owner;
    AsyncResult<HttpResponse> kept;
    network.get(HttpRequest{server.url(QStringLiteral("/one"))}, &owner, {}, kept.callback());

    ASSERT_TRUE(kept.wait().has_value());
    EXPECT_EQ(kept.wait()->body, "first");
    EXPECT_EQ(abandonedCalls, 0);
}

TEST(NetworkModule, WithoutTheModuleEveryRequestEndsAsATransportErrorLater)
{
    NetworkModule network({QStringLiteral("/nonexistent/libamvo_network.so")});
    QObject owner;
    AsyncResult<HttpResponse> before;
    network.get(HttpRequest{QUrl(QStringLiteral("http://127.0.0.1:9/"))}, &owner, {}, before.callback());
    EXPECT_EQ(before.calls(), 0);
    ASSERT_TRUE(before.wait().has_value());
    ASSERT_TRUE(before.wait()->transportError);
    EXPECT_EQ(before.wait()->transportError->kind, PlatformError::Kind::transport);
    EXPECT_FALSE(network.isLoaded());

    // Once it is known to be missing, later requests are refused the same
    // way, and still not within the call.
    AsyncResult<HttpResponse> after;
    network.get(HttpRequest{QUrl(QStringLiteral("http://127.0.0.1:9/"))}, &owner, {}, after.callback());
    EXPECT_EQ(after.calls(), 0);
    ASSERT_TRUE(after.wait().has_value());
    EXPECT_TRUE(after.wait()->transportError);
}

} // namespace
