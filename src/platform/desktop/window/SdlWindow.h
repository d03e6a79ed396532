#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, resizable, vsync where the display
// offers it. Opening fails with a reason when there is no display to open it on.
#include <string>

struct SDL_Window;

struct WindowSettings {
    std::string title = "Curbside";
    int width = 1280, height = 720;  // window pixels
    bool fullscreen = false;
    bool vsync = true;
};

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool open(const WindowSettings& settings, std::string& error);
    // Whether the environment names a display (or a video driver) for a window to open on.
    static bool displayNamed();
    bool isOpen() const { return window_ != nullptr; }
    SDL_Window* handle() const { return window_; }
    // The OpenGL context (an SDL_GLContext), for what draws into the window beside the renderers.
    void* glContext() const { return context_; }
    // The size of the GL drawable in pixels (larger than the window's on a high-DPI display).
    void drawableSize(int& width, int& height) const;
    void resize(int width, int height);
    // Full screen at the desktop's own resolution, or back to the window it was.
    void setFullscreen(bool on);
    bool fullscreen() const;
    void swap();
    bool vsyncOn() const { return vsync_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool sdlStarted_ = false;
};
