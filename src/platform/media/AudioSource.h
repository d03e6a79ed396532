#pragma once
// A player of clips on an object: one current clip (music) started and stopped, and clips played
// once over it (effects). It remembers what it played so tests and the console can check it, and
// hands every play and stop to the audio sink when there is one (the window's audio device); headless
// nothing is heard. Without clip lengths, a started clip counts as playing until stopped.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vec3.h"
#include "platform/media/AudioClip.h"

class AudioSource : public Component {
public:
    struct Played {
        AudioClip clip;
        float volume = 1;  // 0..1, the source's volume times the one-shot scale
        bool oneShot = false;
    };
    struct PlayedAtPoint {
        AudioClip clip;
        Vec3 position;  // metres, world space
        float volume = 1;
    };
    // Only the latest plays are kept, so a long run does not grow without end.
    static constexpr std::size_t kHistoryLimit = 256;

    ~AudioSource() override;

    AudioClip clip;
    float volume = 1;  // 0..1
    bool loop = false;
    bool mute = false;  // still "plays" (and is recorded), silently
    bool isPlaying = false;
    AudioClip lastPlayed;
    std::vector<Played> history;  // oldest first

    // Starts `clip` from its beginning (nothing when there is no clip).
    void play();
    // Plays `oneShot` once over whatever plays, at volume x `volumeScale`; the current clip is untouched.
    void playOneShot(AudioClip oneShot, float volumeScale = 1);
    void playOneShotScaled(AudioClip oneShot, float volumeScale) { playOneShot(std::move(oneShot), volumeScale); }
    void playOneShotDefault(AudioClip oneShot) { playOneShot(std::move(oneShot), 1); }
    void stop();
    void onComponentDestroyed() override;

    // A clip played once at a world point by a throwaway source.
    static void playClipAtPoint(AudioClip clip, Vec3 position, float volume = 1);
    static void playClipAtPointDefault(AudioClip clip, Vec3 position) { playClipAtPoint(std::move(clip), position, 1); }
    static inline std::vector<PlayedAtPoint> pointHistory;
    static inline AudioClip lastPlayedAtPoint;

private:
    void record(Played played);
};
