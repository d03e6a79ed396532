#pragma once
// What the desktop settings ask of the running host: a window to resize or put full screen, a sound
// device to turn up or down (over everything, or its music or effects). The window host is one while it runs; headless there is none, and the
// settings are only kept.
#include "platform/services/SoundVolume.h"

class DesktopHost {
public:
    virtual ~DesktopHost() = default;

    virtual void resizeWindow(int width, int height) = 0;  // window pixels
    virtual void setFullscreen(bool on) = 0;
    virtual void setVolume(SoundVolume which, float volume) = 0;  // 0 silent to 1 full
    // The room a window has on the display it is on (its usable area, window pixels); false where
    // the host cannot tell.
    virtual bool displaySize(int& width, int& height) const {
        (void)width, (void)height;
        return false;
    }

    // The host in use, or null.
    static DesktopHost* current() { return current_; }
    // Sets the host in use (null for none); the caller keeps ownership.
    static void setCurrent(DesktopHost* host) { current_ = host; }

private:
    static inline DesktopHost* current_ = nullptr;
};
