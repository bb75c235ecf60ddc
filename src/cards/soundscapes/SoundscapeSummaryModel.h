#pragma once

#include "core/NowPlayingItem.h"

#include <QString>

class QuranAudioManager;
class SoundscapeAudioManager;

// What the top of the Soundscapes card shows and does, from the radio, the
// ambient loops and the desktop's now-playing item.
namespace SoundscapeSummaryModel {

// The application's own audio sounds or is about to: the radio plays or
// tunes in, or an ambient loop plays or starts.
bool isPlayingTovikAudio(const QuranAudioManager &radio, const SoundscapeAudioManager &ambient);

// The hero when the desktop's player has something and our own audio is
// silent; the summary otherwise.
bool showsHero(const NowPlayingItem &nowPlaying, const QuranAudioManager &radio, const SoundscapeAudioManager &ambient);

QString title(const QuranAudioManager &radio, const SoundscapeAudioManager &ambient);
QString subtitle(const QuranAudioManager &radio, const SoundscapeAudioManager &ambient);

// The summary button's symbol, and whether it takes the module tint (else
// the secondary text colour).
QString buttonSymbol(const QuranAudioManager &radio, const SoundscapeAudioManager &ambient);
bool buttonIsTinted(const QuranAudioManager &radio, const SoundscapeAudioManager &ambient);

// What the summary button acts on: the radio before the ambient loops;
// with nothing to control it opens the module.
enum class Action { toggleRadio, pauseAmbient, resumeAmbient, openModule };
Action buttonAction(const QuranAudioManager &radio, const SoundscapeAudioManager &ambient);

} // namespace SoundscapeSummaryModel
