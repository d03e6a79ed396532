#pragma once
// A running desktop host as the settings see it, for tests: what reached it. It is the current one
// while it lives.
#include "platform/services/DesktopHost.h"

struct FakeDesktopHost : DesktopHost {
    FakeDesktopHost() { DesktopHost::setCurrent(this); }
    ~FakeDesktopHost() override { DesktopHost::setCurrent(nullptr); }
    FakeDesktopHost(const FakeDesktopHost&) = delete;
    FakeDesktopHost& operator=(const FakeDesktopHost&) = delete;

    void resizeWindow(int w, int h) override { width = w, height = h; }
    void setFullscreen(bool on) override { fullscreen = on; }
    void setVolume(SoundVolume which, float v) override { volumes[static_cast<int>(which)] = v; }
    float volume(SoundVolume which = SoundVolume::All) const { return volumes[static_cast<int>(which)]; }
    bool displaySize(int& w, int& h) const override {
        if (roomWidth <= 0) return false;
        w = roomWidth, h = roomHeight;
        return true;
    }

    int width = 0, height = 0;
    bool fullscreen = false;
    float volumes[3] = {-1, -1, -1};  // as SoundVolume counts them
    int roomWidth = 0, roomHeight = 0;  // the display's room, none told while 0
};
