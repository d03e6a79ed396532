#include "platform/desktop/audio/AudioDevice.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Maths.h"
#include "platform/core/Reflect.h"
#include "platform/desktop/audio/AudioClipBook.h"
#include "platform/desktop/audio/AudioSynth.h"
#include "platform/media/AudioSource.h"
#include "platform/scene/SceneManager.h"

namespace {
// 1024 frames at 44.1 kHz is 23 ms: late enough never to starve under a software renderer, early
// enough that a click sounds with its button.
constexpr int kChunkFrames = 1024;

float unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// ALSA writes its own lines to stderr when it finds no card (eight of them for a missing default
// device), on top of the one line the game gives. SDL loads ALSA at run time and so can we: the
// same library, so a handler set here silences it for SDL too. Without ALSA there is nothing to do.
extern "C" void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
#ifdef __EMSCRIPTEN__
    return;  // Web Audio, no ALSA
#endif
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&ignoreAlsaError);
    // The handle stays open: the handler must outlive every use of ALSA by SDL.
}

}  // namespace


AudioDevice::~AudioDevice() { close(); }

std::string AudioDevice::gameClipFile() {
    const auto& roots = SceneManager::assetRoots();
    std::filesystem::path gameRoot = roots.empty() ? std::filesystem::path("assets") : roots.back();  // always last
    return (gameRoot / "audio.json").string();
}

bool AudioDevice::open(float volume) { return open(volume, gameClipFile()); }

bool AudioDevice::open(float volume, const std::string& clipFile) { return openFile(false, volume, clipFile); }

bool AudioDevice::open(float volume, const std::vector<AudioClipSpec>& clips) { return openOn(false, volume, clips); }

bool AudioDevice::openBuffer(float volume, const std::vector<AudioClipSpec>& clips) {
    return openOn(true, volume, clips);
}

bool AudioDevice::openBuffer(float volume, const std::string& clipFile) { return openFile(true, volume, clipFile); }

bool AudioDevice::openFile(bool buffer, float volume, const std::string& clipFile) {
    Result<std::vector<AudioClipSpec>> clips = AudioClipBook::loadFile(clipFile);
    if (!clips) {
        Log::errorf("audio: {}; the game plays on without sound", clips.why());
        return false;
    }
    return openOn(buffer, volume, *clips);
}

bool AudioDevice::openOn(bool buffer, float volume, const std::vector<AudioClipSpec>& clips) {
    if (open_) close();
    // The clips are made before the output starts asking for samples.
    makeClips(clips);
    if (!buffer && !startOutput()) {
        clips_.clear();
        byName_.clear();
        return false;
    }
    open_ = true;
    current_ = this;
    setVolume(volume);
    AudioSink::setCurrent(this);
    if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool AudioDevice::startOutput() {
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warnf("audio: no sound device ({}); the game plays on without sound", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = AudioSynth::kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kChunkFrames;
    want.callback = &AudioDevice::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::warnf("audio: no sound device ({}); the game plays on without sound", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// On the output's thread, with the output locked.
void AudioDevice::fill(void* self, std::uint8_t* stream, int bytes) {
    static_cast<AudioDevice*>(self)->mixer_.mix(reinterpret_cast<std::int16_t*>(stream),
                                                bytes / static_cast<int>(2 * sizeof(std::int16_t)));
}

void AudioDevice::lock() const {
    if (device_ != 0) SDL_LockAudioDevice(device_);
}

void AudioDevice::unlock() const {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void AudioDevice::makeClips(const std::vector<AudioClipSpec>& clips) {
    clips_.clear();
    clips_.reserve(clips.size());  // the mixer's channels point into these samples: no moving them
    for (const AudioClipSpec& spec : clips) {
        byName_.emplace(spec.name, static_cast<int>(clips_.size()));
        clips_.push_back({spec.name, AudioSynth::render(spec), spec.loop, spec.voice, spec.effect});
    }
}

void AudioDevice::close() {
    if (AudioSink::current() == this) AudioSink::setCurrent(nullptr);
    if (current_ == this) current_ = nullptr;
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_ = 0;
    }
    mixer_ = AudioMixer(AudioSynth::kSampleRate);
    clips_.clear();
    byName_.clear();
    unknownNamed_.clear();
    queued_ = 0;
    noted_ = 0;
    playerNoted_ = false;
    voices_ = {};
    engines_ = {};
    open_ = false;
    paused_ = false;
}

int AudioDevice::clipIndex(const AudioClip& name) {
    auto it = byName_.find(name);
    if (it != byName_.end()) return it->second;
    if (std::find(unknownNamed_.begin(), unknownNamed_.end(), name) == unknownNamed_.end()) {
        unknownNamed_.push_back(name);
        Log::errorf("audio: no clip named '{}' in audio.json; it stays silent", name);
    }
    return -1;
}

void AudioDevice::enqueue(const Request& request) {
    if (queued_ == queue_.size()) {
        if (dropped_++ == 0)
            Log::errorf("audio: more than {} sounds asked for in one frame; the rest are dropped", queue_.size());
        return;
    }
    queue_[queued_++] = request;
}

void AudioDevice::sourcePlay(const AudioSource& source) {
    int clip = clipIndex(source.clip);
    if (clip < 0) return sourceStop(source);  // the source's old clip stops all the same
    enqueue({Ask::Play, &source, clip, 1, source.loop || clips_[static_cast<std::size_t>(clip)].loop});
}

void AudioDevice::sourceOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) {
    int index = clipIndex(clip);
    if (index >= 0) enqueue({Ask::OneShot, &source, index, volumeScale, false});
}

void AudioDevice::sourceStop(const AudioSource& source) { enqueue({Ask::Stop, &source, -1, 1, false}); }

void AudioDevice::pointShot(const AudioClip& clip, Vec3 /*position*/, float volume) {
    // Clips at a point are heard at their volume wherever they are: the game's few point clips
    // are rewards the player should hear.
    int index = clipIndex(clip);
    if (index >= 0) enqueue({Ask::Point, nullptr, index, volume, false});
}

void AudioDevice::sourceGone(const AudioSource& source) {
    for (std::size_t i = 0; i < queued_; ++i)
        if (queue_[i].source == &source) queue_[i] = {Ask::Stop, nullptr, -1, 1, false};
    if (!open_) return;
    lock();
    for (int ch = 0; ch < kChannels; ++ch)
        if (voices_[static_cast<std::size_t>(ch)].source == &source) haltVoice(ch);
    unlock();
}

void AudioDevice::engineNote(const EngineNote& note) {
    if (!open_) return;
    if (!note.traffic) {
        player_ = note;
        playerNoted_ = true;
    } else if (noted_ < notes_.size()) {
        notes_[noted_++] = note;
    }
}

void AudioDevice::engineGone(const void* owner) {
    for (EngineSlot& slot : engines_)
        if (slot.owner == owner) {
            slot.owner = nullptr;
            slot.heard = false;
            slot.target.gain = 0;
        }
}

void AudioDevice::update() {
    if (!open_) {
        queued_ = 0;
        noted_ = 0;
        playerNoted_ = false;
        return;
    }
    lock();
    for (std::size_t i = 0; i < queued_; ++i) carryOut(queue_[i]);
    queued_ = 0;
    for (int ch = 0; ch < kChannels; ++ch) {
        Voice& v = voices_[static_cast<std::size_t>(ch)];
        if (v.clip < 0) continue;
        if (v.waiting) continue;
        // A non-looping clip that has ended frees its channel; a source stopped by writing its
        // flag (from the console) falls silent as stop() would make it.
        bool ended = !mixer_.channel(ch).playing && !paused_;
        bool stopped = ch < kSourceChannels && v.source && !v.source->isPlaying;
        if (ended || stopped) {
            haltVoice(ch);
            continue;
        }
        float gain = gainOf(ch, v);
        if (gain != v.appliedGain) {
            mixer_.channel(ch).gain = gain;
            v.appliedGain = gain;
        }
    }
    placeEngines();
    unlock();
}

void AudioDevice::placeEngines() {
    EngineSlot& mine = engines_[0];
    mine.heard = playerNoted_;
    if (playerNoted_) {
        if (mine.owner != player_.owner) {
            mine.owner = player_.owner;
            mine.fresh = true;
        }
        mine.target = {player_.firingHz, player_.throttle, player_.load, unit(player_.volume), 0,
                       player_.brightness, player_.roughness};
    } else {
        mine.target.gain = 0;
    }

    // The nearest others within hearing, nearest first; heard only from the player's car.
    std::array<std::size_t, kTrafficHeard> nearest{};
    std::array<float, kTrafficHeard> nearestD2{};
    int count = 0;
    const Vec3 ear = player_.position;
    constexpr float kRange2 = kTrafficRangeMetres * kTrafficRangeMetres;
    for (std::size_t i = 0; playerNoted_ && i < noted_; ++i) {
        const float d2 = (notes_[i].position - ear).lengthSquared();
        if (!(d2 < kRange2)) continue;
        if (count == kTrafficHeard && d2 >= nearestD2[kTrafficHeard - 1]) continue;
        int at = count < kTrafficHeard ? count++ : kTrafficHeard - 1;
        while (at > 0 && nearestD2[static_cast<std::size_t>(at - 1)] > d2) {
            nearest[static_cast<std::size_t>(at)] = nearest[static_cast<std::size_t>(at - 1)];
            nearestD2[static_cast<std::size_t>(at)] = nearestD2[static_cast<std::size_t>(at - 1)];
            --at;
        }
        nearest[static_cast<std::size_t>(at)] = i;
        nearestD2[static_cast<std::size_t>(at)] = d2;
    }
    for (std::size_t s = 1; s < engines_.size(); ++s) engines_[s].heard = false;
    for (int k = 0; k < count; ++k) {
        const EngineNote& note = notes_[nearest[static_cast<std::size_t>(k)]];
        // The car's own voice if it has one, else the quietest unheard one, free ones first.
        std::size_t slot = 0;
        for (std::size_t s = 1; s < engines_.size() && slot == 0; ++s)
            if (engines_[s].owner == note.owner) slot = s;
        if (slot == 0) {
            float best = 3;
            for (std::size_t s = 1; s < engines_.size(); ++s) {
                if (engines_[s].heard) continue;
                float rank = mixer_.engine(static_cast<int>(s)).level() + (engines_[s].owner ? 1.0f : 0.0f);
                if (rank < best) {
                    best = rank;
                    slot = s;
                }
            }
            engines_[slot].owner = note.owner;
            engines_[slot].fresh = true;
        }
        const Vec3 toCar = note.position - ear;
        const float d = std::sqrt(nearestD2[static_cast<std::size_t>(k)]);
        const float closeness = kTrafficNearMetres / std::max(d, kTrafficNearMetres);
        const float edge = std::clamp((kTrafficRangeMetres - d) / (0.25f * kTrafficRangeMetres), 0.0f, 1.0f);
        const float pan = d > 0.01f ? std::clamp(toCar.dot(player_.right) / d, -1.0f, 1.0f) : 0.0f;
        EngineSlot& e = engines_[slot];
        e.heard = true;
        e.target = {note.firingHz, note.throttle, note.load, unit(note.volume) * kTrafficLevel * closeness * edge,
                    pan, note.brightness, note.roughness};
    }
    for (std::size_t s = 1; s < engines_.size(); ++s) {
        EngineSlot& e = engines_[s];
        if (e.heard) continue;
        e.target.gain = 0;
        if (mixer_.engine(static_cast<int>(s)).level() <= 0) e.owner = nullptr;
    }

    for (std::size_t s = 0; s < engines_.size(); ++s) {
        AudioEngineVoice& voice = mixer_.engine(static_cast<int>(s));
        if (engines_[s].fresh) {
            voice.reset(++engineSeeds_ * 2654435761u);
            engines_[s].fresh = false;
        }
        voice.set(engines_[s].target);
    }
    mixer_.setEngineScale(effectsVolume_);
    noted_ = 0;
    playerNoted_ = false;
}

void AudioDevice::pull(std::int16_t* stereo, int frames) {
    if (onBuffer()) return mixer_.mix(stereo, frames);
    std::fill(stereo, stereo + 2 * static_cast<std::ptrdiff_t>(frames), std::int16_t{0});
}

void AudioDevice::carryOut(const Request& r) {
    switch (r.ask) {
        case Ask::Play: return playOnSource(r);
        case Ask::OneShot:
        case Ask::Point: return playEffect(r);
        case Ask::Stop:
            if (int ch = r.source ? sourceChannel(*r.source) : -1; ch >= 0) haltVoice(ch);
            return;
    }
}

void AudioDevice::playOnSource(const Request& r) {
    // What the source played so far fades out on its channel while the new clip starts on a silent
    // one, where there is one, so that changing the music does not click.
    const int old = sourceChannel(*r.source);
    if (old >= 0) haltVoice(old);
    int ch = -1;
    for (int i = 0; ch < 0 && i < kSourceChannels; ++i)
        if (!voices_[static_cast<std::size_t>(i)].source && !mixer_.channel(i).playing) ch = i;
    if (ch < 0) ch = old;
    for (int i = 0; ch < 0 && i < kSourceChannels; ++i)
        if (!voices_[static_cast<std::size_t>(i)].source) ch = i;
    if (ch < 0) {
        // More sources than channels: the game has one; the first channel gives way.
        ch = 0;
    }
    haltVoice(ch);
    voices_[static_cast<std::size_t>(ch)] = {r.source, r.clip, 1, r.loop, paused_, -1};
    if (!paused_) startVoice(ch);
}

void AudioDevice::playEffect(const Request& r) {
    if (paused_) return;  // an effect of a moment ago means nothing when the app comes back
    // A free channel, else the one that started longest ago.
    int ch = -1;
    for (int i = kSourceChannels; i < kChannels && ch < 0; ++i)
        if (!mixer_.channel(i).playing) ch = i;
    if (ch < 0) {
        ch = kSourceChannels;
        for (int i = kSourceChannels + 1; i < kChannels; ++i)
            if (voices_[static_cast<std::size_t>(i)].started < voices_[static_cast<std::size_t>(ch)].started) ch = i;
    }
    haltVoice(ch);
    voices_[static_cast<std::size_t>(ch)] = {r.source, r.clip, r.scale, false, false, -1};
    startVoice(ch);
}

void AudioDevice::startVoice(int ch) {
    Voice& v = voices_[static_cast<std::size_t>(ch)];
    v.waiting = false;
    v.started = ++starts_;
    v.appliedGain = gainOf(ch, v);
    const Clip& clip = clips_[static_cast<std::size_t>(v.clip)];
    // It rises to its gain from silence in the mixer's few milliseconds.
    mixer_.channel(ch) = {clip.samples, 0, v.appliedGain, v.loop, true, clip.voice};
}

// The channel fades out in the mixer's few milliseconds and is free again as soon as it is silent.
void AudioDevice::haltVoice(int ch) {
    mixer_.channel(ch).fading = true;
    voices_[static_cast<std::size_t>(ch)] = {};
}

float AudioDevice::gainOf(int ch, const Voice& v) const {
    const bool music = ch < kSourceChannels && !(v.clip >= 0 && clips_[static_cast<std::size_t>(v.clip)].effect);
    const float kind = music ? musicVolume_ : effectsVolume_;
    if (!v.source) return unit(v.scale * kind);
    if (v.source->mute) return 0;
    return unit(v.source->volume * v.scale * kind);
}

void AudioDevice::setPaused(bool paused) {
    if (!open_ || paused == paused_) return;
    lock();
    paused_ = paused;
    mixer_.setPaused(paused);
    if (!paused)
        for (int ch = 0; ch < kSourceChannels; ++ch)
            if (voices_[static_cast<std::size_t>(ch)].waiting) startVoice(ch);
    unlock();
}

void AudioDevice::setVolume(float volume) {
    volume_ = unit(volume);
    lock();
    mixer_.setMaster(volume_);
    unlock();
}

// Heard from the next frame's update on, as a source's own volume is.
void AudioDevice::setMusicVolume(float volume) { musicVolume_ = unit(volume); }
void AudioDevice::setEffectsVolume(float volume) { effectsVolume_ = unit(volume); }

int AudioDevice::soundingChannels() const {
    int n = 0;
    for (int ch = 0; ch < kChannels; ++ch)
        if (!channelClip(ch).empty()) ++n;
    return n;
}

std::string AudioDevice::channelClip(int ch) const {
    if (!open_ || ch < 0 || ch >= kChannels) return {};
    const Voice& v = voices_[static_cast<std::size_t>(ch)];
    lock();
    const bool playing = mixer_.channel(ch).playing;
    unlock();
    if (v.clip < 0 || v.waiting || !playing) return {};
    return clips_[static_cast<std::size_t>(v.clip)].name;
}

float AudioDevice::channelGain(int ch) const {
    if (!open_ || ch < 0 || ch >= kChannels) return 0;
    lock();
    const float gain = mixer_.channel(ch).gain;
    unlock();
    return gain;
}

bool AudioDevice::channelLoops(int ch) const {
    return ch >= 0 && ch < kChannels && voices_[static_cast<std::size_t>(ch)].clip >= 0 &&
           voices_[static_cast<std::size_t>(ch)].loop;
}

int AudioDevice::sourceChannel(const AudioSource& source) const {
    for (int ch = 0; ch < kSourceChannels; ++ch)
        if (voices_[static_cast<std::size_t>(ch)].source == &source) return ch;
    return -1;
}

int AudioDevice::enginesHeard() const {
    int n = 0;
    for (const EngineSlot& e : engines_) n += e.heard;
    return n;
}

float AudioDevice::engineLevel(int voice) const {
    if (voice < 0 || voice >= AudioMixer::kEngineVoices) return 0;
    lock();
    const float level = mixer_.engine(voice).level();
    unlock();
    return level;
}

float AudioDevice::enginePan(int voice) const {
    if (voice < 0 || voice >= AudioMixer::kEngineVoices) return 0;
    return engines_[static_cast<std::size_t>(voice)].target.pan;
}

namespace {
AudioDevice* device() { return AudioDevice::current(); }
bool deviceOpen() { return device() != nullptr; }
int deviceSounding() { return device() ? device()->soundingChannels() : 0; }
std::string deviceChannelClip(int ch) { return device() ? device()->channelClip(ch) : ""; }
float deviceMusicVolume() { return device() ? device()->musicVolume() : 0.0f; }
float deviceEffectsVolume() { return device() ? device()->effectsVolume() : 0.0f; }
void deviceSetMusicVolume(float v) {
    if (device()) device()->setMusicVolume(v);
}
void deviceSetEffectsVolume(float v) {
    if (device()) device()->setEffectsVolume(v);
}
int deviceEnginesHeard() { return device() ? device()->enginesHeard() : 0; }
float deviceEngineLevel(int voice) { return device() ? device()->engineLevel(voice) : 0.0f; }
}  // namespace

// The console's view of what is heard (`call AudioDevice::soundingChannels`), and the music and
// effects volumes (`call AudioDevice::setMusicVolume 0.5`, `call AudioDevice::effectsVolume`).
REGISTER_CLASS(AudioDevice, void) {
    c.staticOp("isOpen", &deviceOpen);
    c.staticOp("soundingChannels", &deviceSounding);
    c.staticOp("channelClip", &deviceChannelClip);
    c.staticOp("musicVolume", &deviceMusicVolume);
    c.staticOp("setMusicVolume", &deviceSetMusicVolume);
    c.staticOp("effectsVolume", &deviceEffectsVolume);
    c.staticOp("setEffectsVolume", &deviceSetEffectsVolume);
    c.staticOp("enginesHeard", &deviceEnginesHeard);
    c.staticOp("engineLevel", &deviceEngineLevel);
}
