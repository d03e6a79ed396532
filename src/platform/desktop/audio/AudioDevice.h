#pragma once
// The window's sound: opens SDL2's audio output, makes every clip once from its description, and
// plays what the audio sources and the cars' engines ask for. Each source's current clip (music)
// has a channel of its own and loops when the source or the clip says so; one-shots (effects)
// overlap on a pool of effect channels, the oldest giving way when all are busy. The player's
// engine is heard as it is; the other cars' engines from the player's car, quieter with distance,
// panned by where they are, the nearest eight at most. Music and effects have volumes of their
// own (the engines count as effects) under the player's volume over everything; the engines duck
// while a spoken line plays. Requests are queued as they come and carried out in update(), once a
// frame after the engine's frame, which also follows changes of a source's volume and mute.
// Without an output the device says so in one line and stays closed: the game runs silent, as
// headless. Opened on a buffer instead, nothing is heard and pull() takes the mix as it would be
// heard, so tests and recordings get exactly the samples a frame makes.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/audio/AudioClipSpec.h"
#include "platform/desktop/audio/AudioMixer.h"
#include "platform/media/AudioSink.h"

class AudioDevice : public AudioSink {
public:
    static constexpr int kSourceChannels = 8;
    static constexpr int kEffectChannels = 24;
    static constexpr int kChannels = kSourceChannels + kEffectChannels;
    static_assert(kChannels == AudioMixer::kChannels);
    static constexpr int kTrafficHeard = 8;
    static constexpr float kTrafficLevel = 0.45f;    // another car at arm's length, against the player's own
    static constexpr float kTrafficNearMetres = 5;   // closer than this, no louder
    static constexpr float kTrafficRangeMetres = 60; // further than this, not heard
    static constexpr std::size_t kMaxNotes = 256;    // engine notes taken in a frame

    AudioDevice() = default;
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the output (SDL_AUDIODRIVER may name the driver) at `volume` (0..1) with the clips of
    // the game's audio.json, and becomes the audio sources' sink. False after one warning line
    // when there is no output, or one error line when the clips are bad content.
    bool open(float volume);
    bool open(float volume, const std::string& clipFile);
    // The game's own audio.json, in the last of the asset folders.
    static std::string gameClipFile();
    bool open(float volume, const std::vector<AudioClipSpec>& clips);
    // The same on a buffer: nothing is heard, pull() takes the mix.
    bool openBuffer(float volume, const std::vector<AudioClipSpec>& clips);
    bool openBuffer(float volume, const std::string& clipFile);
    void close();
    bool isOpen() const { return open_; }
    bool onBuffer() const { return open_ && device_ == 0; }

    // Once a frame, after the engine's frame.
    void update();
    // The next `frames` stereo frames of the mix (interleaved left, right) when opened on a buffer;
    // silence otherwise.
    void pull(std::int16_t* stereo, int frames);

    // While the app is paused (the window in the background): everything holds, engines
    // included, new effects are dropped, and a source that starts its clip meanwhile is heard from
    // the beginning when it comes back.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    void setVolume(float volume);  // 0..1, over everything
    float volume() const { return volume_; }
    // 0..1: every source's current clip, and every clip played once and every engine.
    void setMusicVolume(float volume);
    float musicVolume() const { return musicVolume_; }
    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }

    // What the limiter makes of a mixed sample (full scale 1).
    static float softLimit(float sample) { return AudioMixer::softLimit(sample); }

    // The open device, or null.
    static AudioDevice* current() { return current_; }

    // What is heard now, for tests and the console.
    int soundingChannels() const;
    // The clip on a channel (empty when it is silent), the level it is mixed at (0..1, before
    // the player's volume) and whether it loops.
    std::string channelClip(int channel) const;
    float channelGain(int channel) const;
    bool channelLoops(int channel) const;
    // The channel playing `source`'s current clip, or -1.
    int sourceChannel(const AudioSource& source) const;
    bool hasClip(const std::string& clip) const { return byName_.count(clip) != 0; }
    // Engines asked to sound this frame (the player's and the others heard), and one engine
    // voice's level now (0 silent; voice 0 is the player's car).
    int enginesHeard() const;
    float engineLevel(int voice) const;
    float enginePan(int voice) const;

    // AudioSink
    void sourcePlay(const AudioSource& source) override;
    void sourceOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) override;
    void sourceStop(const AudioSource& source) override;
    void sourceGone(const AudioSource& source) override;
    void pointShot(const AudioClip& clip, Vec3 position, float volume) override;
    void engineNote(const EngineNote& note) override;
    void engineGone(const void* owner) override;

private:
    struct Clip {
        std::string name;
        std::vector<std::int16_t> samples;
        bool loop = false;
        bool voice = false;
        bool effect = false;  // under the effects volume even as a source's clip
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
        float appliedGain = -1;
        std::uint64_t started = 0;  // order of starting, for giving way
    };
    // Which car an engine voice sounds for; kept from frame to frame so a car keeps its voice.
    struct EngineSlot {
        const void* owner = nullptr;
        bool heard = false;  // asked to sound this frame
        AudioEngineVoice::Target target{};
        bool fresh = false;  // to start afresh at the next hand-over to the mixer
    };
    static constexpr std::size_t kQueueSize = 128;

    bool openOn(bool buffer, float volume, const std::vector<AudioClipSpec>& clips);
    bool openFile(bool buffer, float volume, const std::string& clipFile);
    bool startOutput();
    void makeClips(const std::vector<AudioClipSpec>& clips);
    int clipIndex(const AudioClip& name);
    void enqueue(const Request& request);
    void carryOut(const Request& request);
    void playOnSource(const Request& request);
    void playEffect(const Request& request);
    void startVoice(int channel);
    void haltVoice(int channel);
    float gainOf(int channel, const Voice& voice) const;
    void placeEngines();
    void lock() const;
    void unlock() const;
    static void fill(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;  // SDL's output, 0 on a buffer
    bool open_ = false;
    bool paused_ = false;
    float volume_ = 1;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    AudioMixer mixer_{44100};
    std::vector<Clip> clips_;
    std::unordered_map<std::string, int> byName_;
    std::vector<std::string> unknownNamed_;  // each unknown clip is reported once
    std::array<Request, kQueueSize> queue_{};
    std::size_t queued_ = 0;
    std::size_t dropped_ = 0;
    std::array<Voice, kChannels> voices_{};
    std::uint64_t starts_ = 0;
    std::array<EngineNote, kMaxNotes> notes_{};
    std::size_t noted_ = 0;
    EngineNote player_{};
    bool playerNoted_ = false;
    std::array<EngineSlot, AudioMixer::kEngineVoices> engines_{};
    std::uint32_t engineSeeds_ = 0;

    static inline AudioDevice* current_ = nullptr;
};
