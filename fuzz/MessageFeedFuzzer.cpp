// The remote message feed's answer, read through the client's own reply
// path (status, type and size gates, decoding, eligibility).
#include "CannedNetworkAccessManager.h"
#include "FuzzSupport.h"
#include "WebAnswer.h"
#include "services/RemoteAppMessageService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::application();
    static CannedNetworkAccessManager network;
    FuzzedDataProvider input(data, size);
    network.setAnswers({webAnswer(input, true)});

    RemoteAppMessageService service(&network);
    bool answered = false;
    service.fetchActiveMessage(QUrl(QStringLiteral("https://feed.invalid/message.json")), 1,
                               QDateTime::currentDateTimeUtc(),
                               [&answered](RemoteAppMessageService::Outcome) { answered = true; });
    FuzzSupport::waitUntil([&answered] { return answered; });
    return 0;
}
