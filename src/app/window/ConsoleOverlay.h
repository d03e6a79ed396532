#pragma once
// The in-game console: a panel over the top of the window, opened and closed with the backquote
// key, where a player or tester types the console's own language while playing. Closed it takes no
// input at all; open it takes every key, and the mouse only over its panel. Fingers always go to
// the game, so it never stands in the way of the pedals.
//
// The window host feeds it every event first and draws it last each frame. Destroy it before the
// GL context it was given.
#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <deque>
#include <string>

#include "app/console/ConsoleSession.h"

class Console;
struct ImGuiContext;
struct ImGuiInputTextCallbackData;

class ConsoleOverlay {
public:
    // The share of the window's height the panel covers.
    static constexpr float kPanelHeight = 0.45f;

    explicit ConsoleOverlay(Console& console);
    ~ConsoleOverlay();
    ConsoleOverlay(const ConsoleOverlay&) = delete;
    ConsoleOverlay& operator=(const ConsoleOverlay&) = delete;

    // With `context` current. False, with an error line, when the panel cannot be drawn; the
    // overlay then never opens and the game plays on.
    bool init(SDL_Window* window, SDL_GLContext context);
    // True when the overlay took the event and the game must not see it.
    bool handleEvent(const SDL_Event& event);
    // After the game's UI, into whatever framebuffer is bound; nothing when closed. A line entered
    // this frame runs after the panel is drawn, so frames it runs come between this frame and the next.
    void draw();
    bool isOpen() const { return open_; }

    const ConsoleSession& session() const { return session_; }
    // Whether keys or text typed are still waiting for the input line.
    bool typing() const { return !typed_.empty(); }
    // Where the panel is, in window coordinates.
    SDL_Rect panel() const;

private:
    void setOpen(bool open);
    bool takeKey(const SDL_KeyboardEvent& key);
    bool takeMouse(const SDL_Event& event);
    void releaseInput();
    void buildPanel();
    static int onInputEdit(ImGuiInputTextCallbackData* data);

    ConsoleSession session_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    ImGuiContext* imgui_ = nullptr;
    bool ready_ = false;
    bool open_ = false;
    // The text event SDL sends after the toggle key is the toggle's, not the input line's.
    bool swallowToggleText_ = false;
    bool startedTextInput_ = false;
    bool focusInput_ = false;
    std::uint64_t linesShown_ = 0;
    std::uint64_t lastFrame_ = 0;

    // Keys and text wait here, in the order typed, until the input line has the keyboard; each
    // frame then takes at most one key press and the text typed before it, since the panel reads a
    // frame's text before its keys and a key's state only once a frame.
    struct Typed {
        enum class Kind { Text, KeyDown, KeyUp };
        Kind kind;
        int scancode = 0;
        Uint16 mod = 0;
        std::string text;
    };
    static constexpr std::size_t kMaxTyped = 256;
    void feedTyped();
    std::deque<Typed> typed_;
    std::string frameText_;
    bool lineActive_ = false;
    // Keys whose press the overlay took, so it takes their release too.
    std::bitset<SDL_NUM_SCANCODES> keysDown_;
    // A click and release between two frames still counts as held for one.
    static constexpr int kButtons = 5;
    bool buttonsDown_[kButtons] = {};
    bool buttonsPressedSinceFrame_[kButtons] = {};
    int mouseX_ = -1, mouseY_ = -1;
    float wheel_ = 0;

    char input_[4096] = {};
    std::string entered_;
    bool hasEntered_ = false;
    char* clipboard_ = nullptr;
};
