#include "app/window/ConsoleOverlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"

// The panel is drawn by Dear ImGui's own OpenGL 3 renderer, but fed by hand rather than through its
// SDL backend: that one reads the mouse straight from SDL (fingers included, since SDL turns them
// into a mouse too), moves the cursor and captures the mouse, where the overlay must see only what
// it takes and leave the rest of the window to the game.

namespace {
#ifdef __EMSCRIPTEN__
constexpr const char* kGlslVersion = "#version 300 es";  // WebGL 2
#else
constexpr const char* kGlslVersion = "#version 330 core";
#endif
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr float kFontSize = 16.0f;
constexpr int kMinPanelHeight = 120;

// Makes the overlay's ImGui context current for one call and puts back whatever was.
class CurrentContext {
public:
    explicit CurrentContext(ImGuiContext* context) : old_(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~CurrentContext() { ImGui::SetCurrentContext(old_); }
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;

private:
    ImGuiContext* old_;
};

bool isToggleKey(const SDL_KeyboardEvent& key) {
    // Shifted, the same key types a tilde; with Ctrl or Alt it belongs to someone else.
    const Uint16 chords = KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_GUI;
    return (key.keysym.sym == SDLK_BACKQUOTE || key.keysym.scancode == SDL_SCANCODE_GRAVE) &&
           (key.keysym.mod & chords) == 0;
}

int buttonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

bool inside(const SDL_Rect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

ImVec4 colourOf(ConsoleSession::Line::Kind kind) {
    switch (kind) {
        case ConsoleSession::Line::Kind::Input: return {0.55f, 0.85f, 1.0f, 1.0f};
        case ConsoleSession::Line::Kind::Output: return {0.95f, 0.95f, 0.95f, 1.0f};
        case ConsoleSession::Line::Kind::Log: return {0.65f, 0.65f, 0.7f, 1.0f};
        case ConsoleSession::Line::Kind::Error: return {1.0f, 0.45f, 0.4f, 1.0f};
    }
    return {1, 1, 1, 1};
}
}  // namespace

ConsoleOverlay::ConsoleOverlay(Console& console) : session_(console) {}

ConsoleOverlay::~ConsoleOverlay() {
    if (imgui_) {
        ImGuiContext* old = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(imgui_);
        setOpen(false);
        if (ready_) ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext(imgui_);
        ImGui::SetCurrentContext(old == imgui_ ? nullptr : old);
    }
    SDL_free(clipboard_);
}

bool ConsoleOverlay::init(SDL_Window* window, SDL_GLContext context) {
    if (imgui_) return ready_;
    window_ = window;
    context_ = context;
    IMGUI_CHECKVERSION();
    ImGuiContext* old = ImGui::GetCurrentContext();
    imgui_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(old);  // CreateContext makes it current when none is
    CurrentContext current(imgui_);

    ImGuiIO& io = ImGui::GetIO();
    // Nothing of the panel is saved: no imgui.ini or log file appears beside the game.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendPlatformName = "curbside";
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    const std::pair<ImGuiKey, SDL_Scancode> keys[] = {
        {ImGuiKey_Tab, SDL_SCANCODE_TAB},
        {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
        {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},
        {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
        {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},
        {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
        {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN},
        {ImGuiKey_Home, SDL_SCANCODE_HOME},
        {ImGuiKey_End, SDL_SCANCODE_END},
        {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
        {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
        {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
        {ImGuiKey_Space, SDL_SCANCODE_SPACE},
        {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
        {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
        {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
        {ImGuiKey_A, SDL_SCANCODE_A},
        {ImGuiKey_C, SDL_SCANCODE_C},
        {ImGuiKey_V, SDL_SCANCODE_V},
        {ImGuiKey_X, SDL_SCANCODE_X},
        {ImGuiKey_Y, SDL_SCANCODE_Y},
        {ImGuiKey_Z, SDL_SCANCODE_Z},
    };
    for (auto [key, scancode] : keys) io.KeyMap[key] = scancode;
    io.ClipboardUserData = this;
    io.SetClipboardTextFn = [](void*, const char* text) { SDL_SetClipboardText(text); };
    io.GetClipboardTextFn = [](void* self) -> const char* {
        auto* overlay = static_cast<ConsoleOverlay*>(self);
        SDL_free(overlay->clipboard_);
        overlay->clipboard_ = SDL_GetClipboardText();
        return overlay->clipboard_;
    };

    std::error_code ec;
    if (!std::filesystem::is_regular_file(kFont, ec) || !io.Fonts->AddFontFromFileTTF(kFont, kFontSize)) {
        Log::debugf("console overlay: no font {} (install fonts-dejavu-core); using the built-in one", kFont);
        io.Fonts->AddFontDefault();
    }
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 0;

    if (window_ && context_ && SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
    if (!window_ || !SDL_GL_GetCurrentContext() || !ImGui_ImplOpenGL3_Init(kGlslVersion)) {
        Log::error("console overlay: cannot draw on this GL context; the in-game console stays closed");
        return false;
    }
    ready_ = true;
    return true;
}

SDL_Rect ConsoleOverlay::panel() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    int height = std::max(static_cast<int>(static_cast<float>(h) * kPanelHeight), std::min(h, kMinPanelHeight));
    return {0, 0, w, height};
}

void ConsoleOverlay::setOpen(bool open) {
    if (open == open_) return;
    open_ = open;
    if (open) {
        session_.open();
        focusInput_ = true;
        lastFrame_ = 0;
        if (!SDL_IsTextInputActive()) {
            SDL_StartTextInput();
            startedTextInput_ = true;
        }
        return;
    }
    session_.close();
    releaseInput();
    if (startedTextInput_) {
        SDL_StopTextInput();
        startedTextInput_ = false;
    }
}

void ConsoleOverlay::releaseInput() {
    keysDown_.reset();
    typed_.clear();
    lineActive_ = false;
    std::fill(std::begin(buttonsDown_), std::end(buttonsDown_), false);
    std::fill(std::begin(buttonsPressedSinceFrame_), std::end(buttonsPressedSinceFrame_), false);
    wheel_ = 0;
    ImGuiIO& io = ImGui::GetIO();
    io.ClearInputCharacters();
    std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
    io.KeyCtrl = io.KeyShift = io.KeyAlt = io.KeySuper = false;
}

bool ConsoleOverlay::handleEvent(const SDL_Event& event) {
    if (!ready_) return false;
    CurrentContext current(imgui_);
    switch (event.type) {
        case SDL_KEYDOWN:
            if (isToggleKey(event.key)) {
                // Held down, the key repeats: it neither toggles again nor types into the line.
                if (event.key.repeat && !open_) return false;
                if (!event.key.repeat) setOpen(!open_);
                // Opened, the key's release is the overlay's like every other.
                if (open_) keysDown_.set(static_cast<std::size_t>(event.key.keysym.scancode) % SDL_NUM_SCANCODES);
                swallowToggleText_ = true;
                return true;
            }
            swallowToggleText_ = false;
            return open_ && takeKey(event.key);
        case SDL_KEYUP: return open_ && takeKey(event.key);
        case SDL_TEXTINPUT:
            if (swallowToggleText_ && std::strcmp(event.text.text, "`") == 0) {
                swallowToggleText_ = false;
                return true;
            }
            swallowToggleText_ = false;
            if (!open_) return false;
            if (typed_.size() < kMaxTyped) typed_.push_back({Typed::Kind::Text, 0, 0, event.text.text});
            return true;
        case SDL_TEXTEDITING: return open_;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL: return open_ && takeMouse(event);
        default: return false;  // fingers, the window's own events, game controllers
    }
}

bool ConsoleOverlay::takeKey(const SDL_KeyboardEvent& key) {
    const int scancode = key.keysym.scancode;
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return true;
    if (key.type == SDL_KEYDOWN) {
        keysDown_.set(scancode);
        // The panel repeats a held key itself.
        if (key.repeat) return true;
    } else {
        // A key held since before the console opened is the game's to release, or it would stay
        // held there (the gas pedal's key, say) until pressed again.
        if (!keysDown_.test(scancode)) return false;
        keysDown_.reset(scancode);
    }
    // A release always finds room, so no key is left held on the panel.
    if (typed_.size() < kMaxTyped || key.type == SDL_KEYUP)
        typed_.push_back(
            {key.type == SDL_KEYDOWN ? Typed::Kind::KeyDown : Typed::Kind::KeyUp, scancode, key.keysym.mod, {}});
    return true;
}

void ConsoleOverlay::feedTyped() {
    if (!lineActive_) return;
    ImGuiIO& io = ImGui::GetIO();
    std::bitset<SDL_NUM_SCANCODES> changed;
    bool pressed = false;
    frameText_.clear();
    while (!typed_.empty()) {
        const Typed& t = typed_.front();
        if (t.kind == Typed::Kind::Text) {
            if (pressed) break;
            frameText_ += t.text;
        } else {
            const auto sc = static_cast<std::size_t>(t.scancode);
            // A key is seen down for a frame at least, and one key press goes in a frame.
            if (changed.test(sc) || (t.kind == Typed::Kind::KeyDown && pressed)) break;
            pressed = pressed || t.kind == Typed::Kind::KeyDown;
            changed.set(sc);
            io.KeysDown[sc] = t.kind == Typed::Kind::KeyDown;
            io.KeyCtrl = (t.mod & KMOD_CTRL) != 0;
            io.KeyShift = (t.mod & KMOD_SHIFT) != 0;
            io.KeyAlt = (t.mod & KMOD_ALT) != 0;
            io.KeySuper = (t.mod & KMOD_GUI) != 0;
        }
        typed_.pop_front();
    }
    if (!frameText_.empty()) io.AddInputCharactersUTF8(frameText_.c_str());
}

bool ConsoleOverlay::takeMouse(const SDL_Event& event) {
    const SDL_Rect area = panel();
    switch (event.type) {
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            mouseX_ = event.motion.x;
            mouseY_ = event.motion.y;
            // A drag that began on the panel stays the panel's wherever it goes.
            bool dragging = std::find(std::begin(buttonsDown_), std::end(buttonsDown_), true) != std::end(buttonsDown_);
            return dragging || inside(area, mouseX_, mouseY_);
        }
        case SDL_MOUSEBUTTONDOWN: {
            int i = buttonIndex(event.button.button);
            if (event.button.which == SDL_TOUCH_MOUSEID || i < 0) return false;
            if (!inside(area, event.button.x, event.button.y)) return false;
            mouseX_ = event.button.x;
            mouseY_ = event.button.y;
            buttonsDown_[i] = buttonsPressedSinceFrame_[i] = true;
            return true;
        }
        case SDL_MOUSEBUTTONUP: {
            int i = buttonIndex(event.button.button);
            if (event.button.which == SDL_TOUCH_MOUSEID || i < 0 || !buttonsDown_[i]) return false;
            buttonsDown_[i] = false;
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID || !inside(area, mouseX_, mouseY_)) return false;
            float y = static_cast<float>(event.wheel.y);
            wheel_ += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -y : y;
            return true;
        }
        default: return false;
    }
}

void ConsoleOverlay::draw() {
    if (!ready_ || !open_) return;
    int w = 0, h = 0, drawableW = 0, drawableH = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &drawableW, &drawableH);
    if (w <= 0 || h <= 0) return;  // minimised
    CurrentContext current(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
    io.DisplayFramebufferScale = ImVec2(static_cast<float>(drawableW) / static_cast<float>(w),
                                        static_cast<float>(drawableH) / static_cast<float>(h));
    // The panel's own clock (the cursor's blink, key repeat) is the wall's; the game's time is untouched.
    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds =
        lastFrame_ ? static_cast<double>(now - lastFrame_) / static_cast<double>(SDL_GetPerformanceFrequency()) : 0;
    io.DeltaTime = static_cast<float>(std::clamp(seconds, 1.0 / 1000, 0.1));
    lastFrame_ = now;

    feedTyped();
    bool anyButton = false;
    for (int i = 0; i < kButtons; ++i) {
        io.MouseDown[i] = buttonsDown_[i] || buttonsPressedSinceFrame_[i];
        anyButton = anyButton || io.MouseDown[i];
    }
    const bool hovering = inside(panel(), mouseX_, mouseY_);
    io.MousePos = hovering || anyButton ? ImVec2(static_cast<float>(mouseX_), static_cast<float>(mouseY_))
                                        : ImVec2(-FLT_MAX, -FLT_MAX);
    io.MouseWheel = wheel_;

    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    std::fill(std::begin(buttonsPressedSinceFrame_), std::end(buttonsPressedSinceFrame_), false);
    wheel_ = 0;

    buildPanel();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    // The line runs once the panel is on the frame, so whatever it changes (even the scene) waits
    // for the game's next frame to be drawn.
    if (hasEntered_) {
        hasEntered_ = false;
        session_.submit(entered_);
    }
}

void ConsoleOverlay::buildPanel() {
    const SDL_Rect area = panel();
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(area.x), static_cast<float>(area.y)));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(area.w), static_cast<float>(area.h)));
    ImGui::SetNextWindowBgAlpha(0.88f);
    const ImGuiWindowFlags panelFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                        ImGuiWindowFlags_NoSavedSettings;
    ImGui::Begin("Console", nullptr, panelFlags);

    const float inputHeight = ImGui::GetStyle().ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginChild("scrollback", ImVec2(0, -inputHeight), false, ImGuiWindowFlags_HorizontalScrollbar);
    const auto& lines = session_.lines();
    // Only the lines in view are laid out, however long the scrollback.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(lines.size()));
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const ConsoleSession::Line& line = lines[static_cast<std::size_t>(i)];
            ImGui::PushStyleColor(ImGuiCol_Text, colourOf(line.kind));
            ImGui::TextUnformatted(line.text.data(), line.text.data() + line.text.size());
            ImGui::PopStyleColor();
        }
    }
    clipper.End();
    if (session_.linesAdded() != linesShown_) {
        linesShown_ = session_.linesAdded();
        ImGui::SetScrollHereY(1.0f);
    }
    ImGui::EndChild();
    ImGui::Separator();

    // The line keeps the keyboard, except while the mouse drags the scrollbar.
    if (focusInput_ || (!ImGui::IsAnyItemActive() && !ImGui::IsAnyMouseDown())) {
        ImGui::SetKeyboardFocusHere();
        focusInput_ = false;
    }
    ImGui::SetNextItemWidth(-FLT_MIN);
    const ImGuiInputTextFlags inputFlags = ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackHistory;
    if (ImGui::InputTextWithHint("##line", "help lists the commands", input_, sizeof input_, inputFlags,
                                 &ConsoleOverlay::onInputEdit, this)) {
        entered_ = input_;
        hasEntered_ = true;
        input_[0] = '\0';
        // Enter lets go of the line; take it back at once for the next one.
        ImGui::SetKeyboardFocusHere(-1);
    }
    lineActive_ = ImGui::IsItemActive();
    ImGui::End();
}

int ConsoleOverlay::onInputEdit(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag != ImGuiInputTextFlags_CallbackHistory) return 0;
    auto* self = static_cast<ConsoleOverlay*>(data->UserData);
    const std::string* text = data->EventKey == ImGuiKey_UpArrow
                                  ? self->session_.historyOlder(std::string_view(data->Buf, data->BufTextLen))
                                  : self->session_.historyNewer();
    if (!text) return 0;
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, text->data(), text->data() + text->size());
    return 0;
}
