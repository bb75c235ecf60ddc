// The remote message feed's answer, read through the client's own reply
// path (status, type and size gates, decoding, eligibility).
#include "CannedNetworkAccessManager.h"
#include "FuzzSupport.h"
#include "WebAnswer.h"
#include "platform/linux/network/QtHttpClient.h"
#include "services/RemoteAppMessageService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::application();
    static CannedNetworkAccessManager network;
    static QtHttpClient client(network);
    FuzzInput input(data, size);
    network.setAnswers({webAnswer(input, true)});

    RemoteAppMessageService service(&client);
    bool answered = false;
    service.fetchActiveMessage(QUrl(QStringLiteral("https://feed.invalid/message.json")), 1,
                               QDateTime::currentDateTimeUtc(),
                               [&answered](RemoteAppMessageService::Outcome) { answered = true; });
    FuzzSupport::waitUntil([&answered] { return answered; });
    return 0;
}
