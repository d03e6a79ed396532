/*
 * Plays clips by noting them in capped histories and telling the installed sink, if there is one;
 * without a sink the bookkeeping still happens. play() and playOneShot() go through record(),
 * which updates this source's own history, while playClipAtPoint() fills static lists that belong
 * to no source. An empty clip is ignored before anything is recorded or sent.
 */
#include "platform/media/AudioSource.h"

#include "platform/core/Reflect.h"
#include "platform/media/AudioSink.h"

// The histories read in the console as their clip names (`.history[0] == "click"`, `.history.size`);
// the registry also restores the static one to empty at a restart.
template <>
struct ValueTraits<AudioSource::Played> {
    static const TypeDesc* type() { return ValueTraits<std::string>::type(); }
    static Value toValue(const AudioSource::Played& p) { return Value::of(p.clip); }
    static Result<AudioSource::Played> fromValue(const Value& v) {
        if (v.kind != ValueKind::String) return Failure("expected a clip name");
        // A clip name carries nothing else, so the entry gets volume 1 and counts as not one-shot.
        return AudioSource::Played{v.s, 1, false};
    }
};
template <>
struct ValueTraits<AudioSource::PlayedAtPoint> {
    static const TypeDesc* type() { return ValueTraits<std::string>::type(); }
    static Value toValue(const AudioSource::PlayedAtPoint& p) { return Value::of(p.clip); }
    static Result<AudioSource::PlayedAtPoint> fromValue(const Value& v) {
        if (v.kind != ValueKind::String) return Failure("expected a clip name");
        return AudioSource::PlayedAtPoint{v.s, {}, 1};
    }
};

namespace {
template <class T>
void pushCapped(std::vector<T>& list, T item) {
    // The oldest entry makes room first: adding to a list of 256 drops one and leaves 256 again.
    if (list.size() >= AudioSource::kHistoryLimit) list.erase(list.begin());
    list.push_back(std::move(item));
}
}  // namespace

void AudioSource::record(Played played) {
    // Copied here because the next line moves `played` away.
    lastPlayed = played.clip;
    pushCapped(history, std::move(played));
}

void AudioSource::play() {
    if (clip.empty()) return;
    isPlaying = true;
    record({clip, volume, false});
    if (AudioSink* sink = AudioSink::current()) sink->sourcePlay(*this);
}

void AudioSource::playOneShot(AudioClip oneShot, float volumeScale) {
    if (oneShot.empty()) return;
    // The sink must see the clip before the record moves it out. It gets the bare scale, while the
    // history keeps the product: volume 0.5 at scale 0.5 is recorded as 0.25.
    if (AudioSink* sink = AudioSink::current()) sink->sourceOneShot(*this, oneShot, volumeScale);
    record({std::move(oneShot), volume * volumeScale, true});
}

void AudioSource::stop() {
    isPlaying = false;
    if (AudioSink* sink = AudioSink::current()) sink->sourceStop(*this);
}

// A destroyed source falls silent at once; the destructor also covers sources freed without being
// destroyed first (template assets), so a sink never keeps a dangling one.
void AudioSource::onComponentDestroyed() {
    if (AudioSink* sink = AudioSink::current()) sink->sourceGone(*this);
}

AudioSource::~AudioSource() {
    // A source that already went through onComponentDestroyed() reports here a second time, so a
    // sink has to accept sourceGone() for a source it has dropped.
    if (AudioSink* sink = AudioSink::current()) sink->sourceGone(*this);
}

void AudioSource::playClipAtPoint(AudioClip clip, Vec3 position, float volume) {
    if (clip.empty()) return;
    // Comes before the move into the history below, which empties the parameter.
    if (AudioSink* sink = AudioSink::current()) sink->pointShot(clip, position, volume);
    lastPlayedAtPoint = clip;
    pushCapped(pointHistory, PlayedAtPoint{std::move(clip), position, volume});
}

REGISTER_CLASS(AudioSource, Component) {
    c.field("clip", &AudioSource::clip);
    c.field("volume", &AudioSource::volume);
    c.field("loop", &AudioSource::loop);
    c.field("mute", &AudioSource::mute);
    c.field("isPlaying", &AudioSource::isPlaying);
    c.field("lastPlayed", &AudioSource::lastPlayed);
    c.field("history", &AudioSource::history);
    c.handler("play", &AudioSource::play);
    // Two functions share this name, one per argument count, because a pointer to playOneShot()
    // would not carry its default scale.
    c.handler("playOneShot", &AudioSource::playOneShotDefault);
    c.handler("playOneShot", &AudioSource::playOneShotScaled);
    c.handler("stop", &AudioSource::stop);
    c.staticField("pointHistory", &AudioSource::pointHistory);
    c.staticField("lastPlayedAtPoint", &AudioSource::lastPlayedAtPoint);
    c.staticOp("playClipAtPoint", &AudioSource::playClipAtPointDefault);
    c.staticOp("playClipAtPoint", &AudioSource::playClipAtPoint);
}
