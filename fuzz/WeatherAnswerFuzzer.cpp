// Answers of the place search and the forecast, read through the client's
// own reply path: a fuzzed place answer, then a fuzzed forecast.
#include "CannedNetworkAccessManager.h"
#include "FuzzSupport.h"
#include "WebAnswer.h"
#include "platform/linux/SystemClock.h"
#include "platform/linux/network/QtHttpClient.h"
#include "services/WeatherService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::application();
    static CannedNetworkAccessManager network;
    static QtHttpClient client(network);
    static SystemClock clock;
    FuzzInput input(data, size);
    const CannedNetworkAccessManager::Answer place = webAnswer(input, false);
    network.setAnswers({place, webAnswer(input, true)});

    WeatherService service(&client, clock, QUrl(QStringLiteral("https://forecast.invalid")),
                           QUrl(QStringLiteral("https://places.invalid")));
    bool answered = false;
    service.fetchWeather(QStringLiteral("Makkah"), QStringLiteral("Saudi Arabia"),
                         [&answered](WeatherService::Outcome) { answered = true; });
    FuzzSupport::waitUntil([&answered] { return answered; });
    return 0;
}
