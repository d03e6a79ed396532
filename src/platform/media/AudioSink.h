#pragma once
// Where audio sources send what they play: the window's audio device when one is open, nobody
// headless. Calls come on the game thread, inside play(), playOneShot(), stop() and the source's
// destruction; a sink must not allocate in them, they can come every frame.
#include "platform/core/Vec3.h"
#include "platform/media/AudioClip.h"
#include "platform/media/EngineNote.h"

class AudioSource;

class AudioSink {
public:
    virtual ~AudioSink() = default;

    // `source` starts its current clip from the beginning (its clip, volume, loop and mute as they
    // stand now; the sink may follow later changes of volume and mute).
    virtual void sourcePlay(const AudioSource& source) = 0;
    // `clip` once over whatever `source` plays, at `volumeScale` times the source's volume.
    virtual void sourceOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) = 0;
    virtual void sourceStop(const AudioSource& source) = 0;
    // `source` is being destroyed: the sink drops every reference to it.
    virtual void sourceGone(const AudioSource& source) = 0;
    // `clip` once at a world point, not tied to any source.
    virtual void pointShot(const AudioClip& clip, Vec3 position, float volume) = 0;
    // A car's engine as it sounds this frame; a car that sends nothing in a frame falls silent.
    virtual void engineNote(const EngineNote& /*note*/) {}
    // The car of `owner` is gone: the sink forgets it.
    virtual void engineGone(const void* /*owner*/) {}

    // The sink in use, or null.
    static AudioSink* current() { return current_; }
    // Sets the sink in use (null for none); the caller keeps ownership.
    static void setCurrent(AudioSink* sink) { current_ = sink; }

private:
    static inline AudioSink* current_ = nullptr;
};
