// Answers of the prayer-times service, read through the client's own reply
// path (header checks, size cap, decoding).
#include "CannedNetworkAccessManager.h"
#include "FuzzSupport.h"
#include "WebAnswer.h"
#include "platform/linux/SystemClock.h"
#include "platform/linux/network/QtHttpClient.h"
#include "services/PrayerTimesService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The network, client and clock live across inputs, while the service is built anew for each
    // one, so nothing kept inside a service reaches the next input.
    FuzzSupport::application();
    static CannedNetworkAccessManager network;
    static QtHttpClient client(network);
    static SystemClock clock;
    FuzzInput input(data, size);
    // This is the only answer, so its body takes the input left over after the shape, status and
    // content type.
    network.setAnswers({webAnswer(input, true)});

    PrayerTimesService service(&client, clock, QUrl(QStringLiteral("https://prayers.invalid")));
    bool answered = false;
    service.fetchPrayerDay(PrayerSettings(), QDateTime::currentDateTime(),
                           [&answered](PrayerTimesService::Outcome) { answered = true; });
    FuzzSupport::waitUntil([&answered] { return answered; });
    return 0;
}
