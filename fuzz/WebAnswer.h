#pragma once

#include "CannedNetworkAccessManager.h"

#include <fuzzer/FuzzedDataProvider.h>

// Turns fuzz input into one HTTP answer. FuzzedDataProvider takes numbers
// from the end of the input and bytes from its front: the shape byte (and
// a status, when the shape asks for one) is the input's last byte, the
// content type and the body come from the front. Mostly a plain 200 JSON
// answer.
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
