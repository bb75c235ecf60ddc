#pragma once

#include <QString>

class QuranAudioManager;

// The texts of the radio player card, from the radio service.
namespace QuranPlayerModel {

QString titleArabic(const QuranAudioManager &radio);
QString titleEnglish(const QuranAudioManager &radio);
QString attribution(const QuranAudioManager &radio);

// The play button's title and symbol, and whether it can be pressed.
QString primaryButtonTitle(const QuranAudioManager &radio);
QString primaryButtonSymbol(const QuranAudioManager &radio);
bool primaryButtonEnabled(const QuranAudioManager &radio);

// The status line, and how it is coloured.
QString statusText(const QuranAudioManager &radio);
enum class StatusColour { secondary, tint, orange };
StatusColour statusColour(const QuranAudioManager &radio);

} // namespace QuranPlayerModel
