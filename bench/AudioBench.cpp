// The window's sound: making every clip of the game at start, and the audio device's work in one
// frame (music playing, an effect asked for) on SDL's dummy output.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/AudioSource.h"
#include "platform/render/AudioClipBook.h"
#include "platform/render/AudioDevice.h"
#include "platform/render/AudioSynth.h"

static void BM_MakeEveryClipOfTheGame(benchmark::State& state) {
    Result<std::vector<AudioClipSpec>> clips = AudioClipBook::loadFile(CURBSIDE_SOURCE_DIR "/assets/audio.json");
    if (!clips) {
        state.SkipWithError(clips.why().c_str());
        return;
    }
    for (auto _ : state)
        for (const AudioClipSpec& spec : *clips) benchmark::DoNotOptimize(AudioSynth::render(spec));
    state.counters["clips"] = static_cast<double>(clips->size());
}
BENCHMARK(BM_MakeEveryClipOfTheGame)->Unit(benchmark::kMillisecond);

// One frame's update with the music playing and one effect asked for in it (the busiest a frame of
// the game gets), and one with nothing asked for.
static void BM_AudioDeviceFrame(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::setEcho(false, false);
    Engine engine;
    AudioDevice device;
    if (!device.open(1, CURBSIDE_SOURCE_DIR "/assets/audio.json")) {
        state.SkipWithError("no dummy audio output");
        return;
    }
    AudioSource& source = engine.createObject("Sound").addComponent<AudioSource>();
    source.clip = "music_menu";
    source.play();
    const bool effect = state.range(0) != 0;
    AudioClip click = "ui_click";
    for (auto _ : state) {
        if (effect) source.playOneShot(click);
        device.update();
    }
    device.close();
    unsetenv("SDL_AUDIODRIVER");
}
BENCHMARK(BM_AudioDeviceFrame)->Arg(0)->Arg(1);
