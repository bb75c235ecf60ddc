#pragma once

#include "CannedNetworkAccessManager.h"
#include "FuzzInput.h"

// Turns fuzz input into one HTTP answer. The shape byte (and a status, when
// the shape asks for one) is the input's last byte, the content type and
// the body come from the front. Mostly a plain 200 JSON answer.
inline CannedNetworkAccessManager::Answer webAnswer(FuzzInput &input, bool lastAnswer)
{
    CannedNetworkAccessManager::Answer answer;
    const uint8_t shape = input.integral<uint8_t>();
    if (shape >= 0xF0)
        answer.status = input.integralInRange<int>(100, 599);
    if ((shape & 0x0F) == 0x0F)
        // A header value ends at its first NUL, as it would on the wire.
        answer.contentType = QByteArray(input.bytes(16).constData());
    answer.declareLength = (shape & 0x10) == 0;
    answer.body = lastAnswer ? input.remainingBytesOfFront() : input.randomLengthBytes(1 << 16);
    return answer;
}
