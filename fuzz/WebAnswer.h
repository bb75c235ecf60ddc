#pragma once

#include "CannedNetworkAccessManager.h"

#include <fuzzer/FuzzedDataProvider.h>

// Turns fuzz input into one HTTP answer: the status and headers come from
// its first bytes (mostly a plain 200 JSON answer), the body from the rest.
inline CannedNetworkAccessManager::Answer webAnswer(FuzzedDataProvider &input, bool lastAnswer)
{
    CannedNetworkAccessManager::Answer answer;
    const uint8_t shape = input.ConsumeIntegral<uint8_t>();
    if (shape >= 0xF0)
        answer.status = input.ConsumeIntegralInRange<int>(100, 599);
    if ((shape & 0x0F) == 0x0F)
        answer.contentType = input.ConsumeBytesAsString(16).c_str();
    answer.declareLength = (shape & 0x10) == 0;
    if (lastAnswer) {
        const std::string rest = input.ConsumeRemainingBytesAsString();
        answer.body = QByteArray(rest.data(), qsizetype(rest.size()));
    } else {
        const std::string body = input.ConsumeRandomLengthString(1 << 16);
        answer.body = QByteArray(body.data(), qsizetype(body.size()));
    }
    return answer;
}
