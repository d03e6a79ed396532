#include "platform/render/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Maths.h"
#include "platform/core/Reflect.h"
#include "platform/media/AudioSource.h"
#include "platform/render/AudioClipBook.h"
#include "platform/render/AudioSynth.h"
#include "platform/scene/SceneManager.h"

namespace {
// 1024 frames at 44.1 kHz is 23 ms: late enough never to starve under a software renderer, early
// enough that a click sounds with its button.
constexpr int kChunkFrames = 1024;

int toMixer(float level) { return static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// ALSA writes its own lines to stderr when it finds no card (eight of them for a missing default
// device), on top of the one line the game gives. SDL loads ALSA at run time and so can we: the
// same library, so a handler set here silences it for SDL too. Without ALSA there is nothing to do.
extern "C" void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&ignoreAlsaError);
    // The handle stays open: the handler must outlive every use of ALSA by SDL.
}

// Clips are made up to full scale, and the game plays a crash impact with a crash sound over the
// music: summed as they are, they would clip harshly. So every channel is mixed at half level and the
// finished mix is brought back up through a soft limiter that bends peaks instead of cutting them.
constexpr float kHeadroom = 0.5f;
constexpr float kKnee = 0.8f;  // of full scale; below it the mix passes unchanged

// The mixer's post-mix hook, on the audio thread: 16-bit samples in the output's order.
void limitMix(void* /*unused*/, Uint8* stream, int bytes) {
    auto* samples = reinterpret_cast<Sint16*>(stream);
    int count = bytes / static_cast<int>(sizeof(Sint16));
    for (int i = 0; i < count; ++i) {
        float x = static_cast<float>(samples[i]) / 32768.0f / kHeadroom;
        samples[i] = static_cast<Sint16>(std::lround(AudioDevice::softLimit(x) * 32767.0f));
    }
}
}  // namespace

AudioDevice::~AudioDevice() { close(); }

float AudioDevice::softLimit(float x) {
    float a = std::abs(x);
    if (a <= kKnee) return x;
    float bent = kKnee + (1 - kKnee) * Maths::tanh((a - kKnee) / (1 - kKnee));
    return std::copysign(bent, x);
}

bool AudioDevice::open(float volume) {
    const auto& roots = SceneManager::assetRoots();
    std::filesystem::path gameRoot = roots.empty() ? std::filesystem::path("assets") : roots.back();  // always last
    return open(volume, (gameRoot / "audio.json").string());
}

bool AudioDevice::open(float volume, const std::string& clipFile) {
    Result<std::vector<AudioClipSpec>> clips = AudioClipBook::loadFile(clipFile);
    if (!clips) {
        Log::errorf("audio: {}; the game plays on without sound", clips.why());
        return false;
    }
    return open(volume, *clips);
}

bool AudioDevice::open(float volume, const std::vector<AudioClipSpec>& clips) {
    if (open_) close();
    if (!startOutput()) return false;
    if (!makeClips(clips)) {
        close();
        return false;
    }
    open_ = true;
    current_ = this;
    setVolume(volume);
    AudioSink::setCurrent(this);
    return true;
}

bool AudioDevice::startOutput() {
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warnf("audio: no sound device ({}); the game plays on without sound", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(AudioSynth::kSampleRate, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
        Log::warnf("audio: no sound device ({}); the game plays on without sound", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    outputStarted_ = true;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    headroom_ = format == AUDIO_S16SYS ? kHeadroom : 1.0f;  // the limiter reads 16-bit samples only
    if (format == AUDIO_S16SYS) Mix_SetPostMix(&limitMix, nullptr);
    Mix_AllocateChannels(kChannels);
    // Reserved channels are never picked for "any free channel"; each is one source's music.
    Mix_ReserveChannels(kSourceChannels);
    return true;
}

bool AudioDevice::makeClips(const std::vector<AudioClipSpec>& clips) {
    clips_.reserve(clips.size());
    for (const AudioClipSpec& spec : clips) {
        std::vector<std::int16_t> samples = AudioSynth::render(spec);
        std::vector<std::uint8_t> wav = AudioSynth::toWav(samples, AudioSynth::kSampleRate);
        // The loader converts to the output's format and keeps its own copy.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk) {
            Log::errorf("audio: clip '{}' cannot be made ({}); the game plays on without sound", spec.name,
                        Mix_GetError());
            return false;
        }
        byName_.emplace(spec.name, static_cast<int>(clips_.size()));
        clips_.push_back({spec.name, chunk, spec.loop});
    }
    return true;
}

void AudioDevice::close() {
    if (AudioSink::current() == this) AudioSink::setCurrent(nullptr);
    if (current_ == this) current_ = nullptr;
    if (outputStarted_) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        for (Clip& c : clips_) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        outputStarted_ = false;
    }
    clips_.clear();
    byName_.clear();
    unknownNamed_.clear();
    queued_ = 0;
    voices_ = {};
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
    // Clips at a point are heard at their volume wherever they are: the game has no listener
    // position of its own, and its few point clips are rewards the player should hear.
    int index = clipIndex(clip);
    if (index >= 0) enqueue({Ask::Point, nullptr, index, volume, false});
}

void AudioDevice::sourceGone(const AudioSource& source) {
    for (std::size_t i = 0; i < queued_; ++i)
        if (queue_[i].source == &source) queue_[i] = {Ask::Stop, nullptr, -1, 1, false};
    if (!open_) return;
    for (int ch = 0; ch < kChannels; ++ch)
        if (voices_[static_cast<std::size_t>(ch)].source == &source) haltVoice(ch);
}

void AudioDevice::update() {
    if (!open_) {
        queued_ = 0;
        return;
    }
    for (std::size_t i = 0; i < queued_; ++i) carryOut(queue_[i]);
    queued_ = 0;
    for (int ch = 0; ch < kChannels; ++ch) {
        Voice& v = voices_[static_cast<std::size_t>(ch)];
        if (v.clip < 0) continue;
        if (v.waiting) continue;
        // A non-looping clip that has ended frees its channel; a source stopped by writing its
        // flag (from the console) falls silent as stop() would make it.
        bool ended = !Mix_Playing(ch) && !paused_;
        bool stopped = ch < kSourceChannels && v.source && !v.source->isPlaying;
        if (ended || stopped) {
            haltVoice(ch);
            continue;
        }
        int level = mixerVolume(v);
        if (level != v.appliedVolume) {
            Mix_Volume(ch, level);
            v.appliedVolume = level;
        }
    }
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
    int ch = sourceChannel(*r.source);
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
    if (paused_) return;  // an effect of a moment ago means nothing when the window comes back
    // A free channel, else the one that started longest ago (counted here: the mixer's own
    // reckoning is in milliseconds and cannot tell apart effects of one frame).
    int ch = -1;
    for (int i = kSourceChannels; i < kChannels && ch < 0; ++i)
        if (!Mix_Playing(i)) ch = i;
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
    v.appliedVolume = mixerVolume(v);
    // The volume is set before the clip starts, so its first samples are already at that level.
    Mix_Volume(ch, v.appliedVolume);
    Mix_PlayChannel(ch, clips_[static_cast<std::size_t>(v.clip)].chunk, v.loop ? -1 : 0);
}

void AudioDevice::haltVoice(int ch) {
    Mix_HaltChannel(ch);
    voices_[static_cast<std::size_t>(ch)] = {};
}

int AudioDevice::mixerVolume(const Voice& v) const {
    if (!v.source) return toMixer(v.scale * headroom_);
    if (v.source->mute) return 0;
    return toMixer(v.source->volume * v.scale * headroom_);
}

void AudioDevice::setPaused(bool paused) {
    if (!open_ || paused == paused_) return;
    paused_ = paused;
    if (paused) {
        Mix_Pause(-1);
        return;
    }
    Mix_Resume(-1);
    for (int ch = 0; ch < kSourceChannels; ++ch)
        if (voices_[static_cast<std::size_t>(ch)].waiting) startVoice(ch);
}

void AudioDevice::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) Mix_MasterVolume(toMixer(volume_));
}

int AudioDevice::soundingChannels() const {
    int n = 0;
    for (int ch = 0; ch < kChannels; ++ch)
        if (!channelClip(ch).empty()) ++n;
    return n;
}

std::string AudioDevice::channelClip(int ch) const {
    if (!open_ || ch < 0 || ch >= kChannels || !Mix_Playing(ch)) return {};
    const Mix_Chunk* playing = Mix_GetChunk(ch);
    for (const Clip& c : clips_)
        if (c.chunk == playing) return c.name;
    return {};
}

int AudioDevice::channelVolume(int ch) const {
    if (!open_ || ch < 0 || ch >= kChannels) return 0;
    return Mix_Volume(ch, -1);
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

const Mix_Chunk* AudioDevice::chunk(const std::string& clip) const {
    auto it = byName_.find(clip);
    return it == byName_.end() ? nullptr : clips_[static_cast<std::size_t>(it->second)].chunk;
}

namespace {
bool deviceOpen() { return AudioDevice::current() != nullptr; }
int deviceSounding() { return AudioDevice::current() ? AudioDevice::current()->soundingChannels() : 0; }
std::string deviceChannelClip(int ch) { return AudioDevice::current() ? AudioDevice::current()->channelClip(ch) : ""; }
}  // namespace

// The console's view of what is heard: `call AudioDevice::soundingChannels`.
REGISTER_CLASS(AudioDevice, void) {
    c.staticOp("isOpen", &deviceOpen);
    c.staticOp("soundingChannels", &deviceSounding);
    c.staticOp("channelClip", &deviceChannelClip);
}
