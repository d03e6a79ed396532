#pragma once
// Where other parts of the window plug into the host without the host knowing them: the UI
// builder that fills each frame's draw list from the canvases, and the audio device that the host
// opens, pauses, mutes and closes with the app. Each is optional; unset ones are skipped.
#include <functional>

struct UiDrawList;

struct HostHooks {
    // After the frame, before drawing: fill `list` for a window of `width` x `height` pixels.
    std::function<void(UiDrawList& list, int width, int height)> buildUi;
    std::function<void()> openAudio;
    std::function<void(bool paused)> pauseAudio;  // minimised or unfocused: silent
    std::function<void()> closeAudio;

    // The one set the window host uses (filled at start-up by whoever provides them).
    static HostHooks& get() {
        static HostHooks hooks;
        return hooks;
    }
};
