#pragma once
// The volumes a player sets, each from 0 (silent) to 1 (full): one over everything, and under it
// one for the music (what the audio sources play as their clip) and one for the effects (clips
// played once, and the cars' engines).
enum class SoundVolume { All, Music, Effects };
