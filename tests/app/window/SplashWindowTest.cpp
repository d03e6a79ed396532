// The splash screen at a desk: Enter, Space or a click starts the game, as a tap does on a phone.
#include "WindowFixture.h"

#include <functional>

#include "platform/scene/SceneManager.h"

namespace {
class SplashWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A skip or failed assertion in the base SetUp returns only from that call, so without
        // this check the lines below would run on a host that did not start.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(SceneManager::loadNow("Splash"));
        frames(5, 1);
        picture();
    }
    // Queues press and release together, with no frame between them; the release reuses the
    // struct, so it keeps the press's window, key and scancode.
    void key(SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(host->window().handle());
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = code;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
    }
};
}  // namespace

TEST_F(SplashWindowTest, EnterSpaceOrAClickStartsTheGame) {
    const struct {
        const char* how;
        std::function<void()> start;
    } ways[] = {{"Enter", [&] { key(SDLK_RETURN); }},
                {"Space", [&] { key(SDLK_SPACE); }},
                {"a click", [&] {
                     const UiNode* tap = node("Tap");
                     ASSERT_TRUE(tap);
                     click(*tap);
                 }}};
    for (const auto& w : ways) {
        // Loaded afresh each round, because the way before it should have left MainMenu active.
        ASSERT_TRUE(SceneManager::loadNow("Splash"));
        frames(5, 1);
        picture();
        ASSERT_EQ(SceneManager::activeSceneName(), "Splash");
        w.start();
        // A key's events wait in SDL's queue until these frames run, while click has already run
        // two frames itself.
        frames(5, 1);
        EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu") << w.how;
    }
}
