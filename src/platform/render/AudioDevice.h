#pragma once
// The window's sound: opens the audio output with SDL2_mixer, makes every clip once from its
// description, and plays what the audio sources ask for. Each source's current clip (music) has a
// channel of its own and loops when the source or the clip says so; one-shots overlap on a pool of
// effect channels, the oldest giving way when all are busy. Requests are queued as they come and
// carried out in update(), once a frame after the engine's frame, which also follows changes of a
// source's volume and mute. Without an output the device says so in one line and stays closed: the
// game runs silent, as headless.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/media/AudioSink.h"
#include "platform/render/AudioClipSpec.h"

struct Mix_Chunk;

class AudioDevice : public AudioSink {
public:
    static constexpr int kSourceChannels = 8;
    static constexpr int kEffectChannels = 24;
    static constexpr int kChannels = kSourceChannels + kEffectChannels;

    AudioDevice() = default;
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the output (SDL_AUDIODRIVER may name the driver) at `volume` (0..1) with the clips of
    // the game's audio.json, and becomes the audio sources' sink. False after one warning line
    // when there is no output, or one error line when the clips are bad content.
    bool open(float volume);
    bool open(float volume, const std::string& clipFile);
    bool open(float volume, const std::vector<AudioClipSpec>& clips);
    void close();
    bool isOpen() const { return open_; }

    // Once a frame, after the engine's frame.
    void update();
    // While the window is in the background: everything holds, new effects are dropped, and a
    // source that starts its clip meanwhile is heard from the beginning when the window comes back.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    void setVolume(float volume);  // 0..1, over everything
    float volume() const { return volume_; }

    // What the limiter makes of a mixed sample (full scale 1): unchanged up to its knee, then bent
    // so that no sum of clips ever reaches full scale.
    static float softLimit(float sample);

    // The open device, or null.
    static AudioDevice* current() { return current_; }

    // What is heard now, for tests and the console.
    int soundingChannels() const;
    // The clip on a channel (empty when it is silent), its mixer volume (0..128, half of it at
    // full level: the mix keeps headroom for its limiter) and whether it loops.
    std::string channelClip(int channel) const;
    int channelVolume(int channel) const;
    bool channelLoops(int channel) const;
    // The channel playing `source`'s current clip, or -1.
    int sourceChannel(const AudioSource& source) const;
    const Mix_Chunk* chunk(const std::string& clip) const;

    // AudioSink
    void sourcePlay(const AudioSource& source) override;
    void sourceOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) override;
    void sourceStop(const AudioSource& source) override;
    void sourceGone(const AudioSource& source) override;
    void pointShot(const AudioClip& clip, Vec3 position, float volume) override;

private:
    struct Clip {
        std::string name;
        Mix_Chunk* chunk = nullptr;
        bool loop = false;
    };
    enum class Ask { Play, OneShot, Stop, Point };
    struct Request {
        Ask ask = Ask::Play;
        const AudioSource* source = nullptr;
        int clip = -1;
        float scale = 1;
        bool loop = false;
    };
    // What one channel plays for whom; `source` null for clips played at a point.
    struct Voice {
        const AudioSource* source = nullptr;
        int clip = -1;
        float scale = 1;
        bool loop = false;
        bool waiting = false;  // asked to start while paused
        int appliedVolume = -1;
        std::uint64_t started = 0;  // order of starting, for giving way
    };
    static constexpr std::size_t kQueueSize = 128;

    bool startOutput();
    bool makeClips(const std::vector<AudioClipSpec>& clips);
    int clipIndex(const AudioClip& name);
    void enqueue(const Request& request);
    void carryOut(const Request& request);
    void playOnSource(const Request& request);
    void playEffect(const Request& request);
    void startVoice(int channel);
    void haltVoice(int channel);
    int mixerVolume(const Voice& voice) const;

    bool outputStarted_ = false;
    bool open_ = false;
    bool paused_ = false;
    float volume_ = 1;
    float headroom_ = 1;
    std::vector<Clip> clips_;
    std::unordered_map<std::string, int> byName_;
    std::vector<std::string> unknownNamed_;  // each unknown clip is reported once
    std::array<Request, kQueueSize> queue_{};
    std::size_t queued_ = 0;
    std::size_t dropped_ = 0;
    std::array<Voice, kChannels> voices_{};
    std::uint64_t starts_ = 0;

    static inline AudioDevice* current_ = nullptr;
};
