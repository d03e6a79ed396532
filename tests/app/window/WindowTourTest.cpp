// The game played in its window the way a player would, by SDL's own clicks and touches: the consent
// question, the steering question, the first level driven to its level complete panel, and a crash
// continued through the rewarded video. Frames run unthrottled and one in N is drawn, so the tour
// stays quick under the sanitizers; the panels are checked in pictures by pixel probes.
#include "WindowFixture.h"

#include <cmath>
#include <sstream>

#include "app/autoplay/Autopilot.h"
#include "app/autoplay/CareerAutoplay.h"
#include "gameplay/PlayerController.h"
#include "hud/UIManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Clock.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/DateCodec.h"
#include "state/PrefKeys.h"
#include "vehicle/HealthManager.h"

namespace {
constexpr int kDrawEvery = 20;

class WindowTourTest : public WindowFixture {
protected:
    void SetUp() override {
        HostOptions o;
        o.prefsPath = ":memory:";  // and no scene: the game's own start
        open(o);
    }
    // Frames until `done` holds, at most `limit` of them.
    template <class F>
    bool framesUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            host->frame(1.0 / 60, (i + 1) % kDrawEvery == 0);
        }
        return done();
    }
    // The start-up question answered yes by a mouse click on its button; the splash follows.
    void answerConsent() {
        frames(2, 1);
        picture("consent");
        const UiNode* yes = node("Yes", "ConsentCanvas");
        ASSERT_TRUE(yes);
        click(*yes);
        EXPECT_EQ(Prefs::current().getString(PrefKeys::kConsentValue, ""), "true");
        ASSERT_TRUE(framesUntil([] { return SceneManager::activeSceneName() == "Splash"; }, 10 * 60));
    }
    void loadFirstLevel() {
        // The menus choose career, mission mode 1, level 1 and load the city.
        ASSERT_NO_FATAL_FAILURE(loadCareer(1, 1));
    }
    // A labelled button drawn with its face colour, its label's text on it.
    void expectButton(const UiNode& button) {
        ASSERT_TRUE(button.image);
        const Box b = box(button, 4);
        EXPECT_GT(share(b, rgb(button.image->colour)), 0.6f) << button.object->name << ": its face colour";
        const float label = share(b, {1, 1, 1}, 0.25f);
        EXPECT_GT(label, 0.01f) << button.object->name << ": its label's white text";
        EXPECT_LT(label, 0.4f) << button.object->name;
    }
    // A label: pixels of its text colour in its rectangle, and not a filled block of them.
    void expectText(const UiNode& label) {
        ASSERT_TRUE(label.text);
        const float s = share(box(label), rgb(label.text->colour), 0.25f);
        EXPECT_GT(s, 0.02f) << label.object->name << " '" << label.text->text << "'";
        EXPECT_LT(s, 0.6f) << label.object->name;
    }
};
}  // namespace

TEST_F(WindowTourTest, FromTheConsentQuestionToTheFirstLevelsCompletePanel) {
    answerConsent();
    loadFirstLevel();

    // The first play asks how to steer: answered by a touch.
    frames(2, 1);
    picture("steering-question");
    const UiNode* buttons = node("ButtonsBtn", "ControlSettings");
    ASSERT_TRUE(buttons);
    expectButton(*buttons);
    tap(*buttons);
    EXPECT_EQ(Prefs::current().getString(PrefKeys::kVehicleControl, ""), "buttons");
    EXPECT_FALSE(node("ButtonsBtn", "ControlSettings")) << "the question closed";

    int frame = 0;
    std::ostringstream events;
    CareerAutoplay autoplay;
    CareerAutoplay::Outcome outcome = autoplay.play(events, [&] { host->frame(1.0 / 60, ++frame % kDrawEvery == 0); });
    ASSERT_TRUE(outcome.completed) << outcome.failure << "\n" << events.str();

    // The level's end brings an interstitial over the panel: closed by a click on its button.
    frames(2, 1);
    picture("interstitial");
    ASSERT_TRUE(AdNetwork::interstitialShowing);
    const UiNode* close = node("Close", "Interstitial");
    ASSERT_TRUE(close);
    click(*close);
    EXPECT_FALSE(AdNetwork::interstitialShowing);
    frames(2, 1);
    picture("level-complete");
    const UiNode* next = node("NextBtn", "LevelComplete");
    ASSERT_TRUE(next);
    expectButton(*next);
    const UiNode* title = node("Title", "LevelComplete");
    ASSERT_TRUE(title);
    expectText(*title);
    const UiNode* total = node("Value", "TotalBonus");
    ASSERT_TRUE(total);
    EXPECT_EQ(total->text->text, std::to_string(outcome.payout));
    expectText(*total);

    // Next, touched, leaves for the menu.
    tap(*next);
    ASSERT_TRUE(framesUntil([] { return SceneManager::activeSceneName() == "MainMenu"; }, 60));
    EXPECT_EQ(Prefs::current().getInt(PrefKeys::kTotalCash, 0), outcome.payout);
}

TEST_F(WindowTourTest, ACrashIsContinuedThroughTheRewardedVideo) {
    answerConsent();
    skipSteeringQuestion();
    ASSERT_NO_FATAL_FAILURE(loadFirstLevel());
    frames(90);  // the house ads have a video ready by now
    ASSERT_TRUE(AdNetwork::rewardedAvailable) << "the window's house ads always have a video to show";

    car->getComponent<PlayerController>()->GameOver(false);
    ASSERT_TRUE(framesUntil([this] { return node("Msg", "CrashPopUp") != nullptr; }, 8 * 60));
    frames(2, 1);
    picture("crash-popup");
    const UiNode* cont = node("ContinueBtn", "CareerModeBtns");
    ASSERT_TRUE(cont);
    expectButton(*cont);
    const UiNode* msg = node("Msg", "CrashPopUp");
    ASSERT_TRUE(msg);
    expectText(*msg);

    tap(*cont);
    ASSERT_TRUE(AdNetwork::rewardedShowing);
    frames(60, 1);
    picture("rewarded-video");
    const UiNode* countdown = node("Countdown", "RewardedVideo");
    ASSERT_TRUE(countdown);
    expectText(*countdown);
    ASSERT_TRUE(framesUntil([] { return !AdNetwork::rewardedShowing; }, 10 * 60));
    frames(2, 1);
    EXPECT_EQ(AdNetwork::rewardsGranted, 1);
    EXPECT_FALSE(node("ContinueBtn", "CareerModeBtns")) << "the popup closed";
    EXPECT_TRUE(UIManager::isInvinsible);
    Ref<HealthManager> health = car->getComponent<HealthManager>();
    EXPECT_FLOAT_EQ(health->currentHeath, health->totalHeath);
    EXPECT_EQ(Time::timeScale(), 1);

    // Driving on: the pedal takes a finger again.
    picture();
    const UiNode* gas = node("Accelerate", "Controls");
    ASSERT_TRUE(gas);
    const Vec3 at = car->position();
    finger(SDL_FINGERDOWN, 3, gas->centre().x, gas->centre().y);
    frames(120);
    EXPECT_GT(Vec3::distance(car->position(), at), 3.0f);
    finger(SDL_FINGERUP, 3, gas->centre().x, gas->centre().y);
}

TEST_F(WindowTourTest, ADragOnTheShowroomTurnsTheCar) {
    // A bonus collected just now: the daily bonus panel would otherwise open over the menu.
    skipDailyBonus();
    ASSERT_TRUE(SceneManager::loadNow("MainMenu"));
    for (const char* button : {"Mode0", "Mission1", "Level1", "PlayBtn"}) {
        SCOPED_TRACE(button);
        frames(30);
        picture();
        const UiNode* n = node(button);
        ASSERT_TRUE(n);
        tap(*n);
    }
    frames(30);
    picture("showroom");
    SceneObject* turntable = host->engine().findRoot("Showroom")->findChild("Turntable");
    ASSERT_TRUE(turntable);
    // Where the car is shown: under the screen's backdrop, on no button.
    const float x = w * 0.5f, y = h * 0.45f;
    layout.update(static_cast<float>(w), static_cast<float>(h));
    const int hit = layout.hit(x, y), handler = hit < 0 ? -1 : layout.handlerOf(hit);
    ASSERT_TRUE(handler < 0 || (!layout.nodes()[static_cast<std::size_t>(handler)].button &&
                                !layout.nodes()[static_cast<std::size_t>(handler)].holdButton))
        << "a button lies over the car";

    auto yaw = [&] { return turntable->eulerAngles().y; };
    finger(SDL_FINGERDOWN, 9, x, y);
    frames(1);
    const float before = yaw();
    finger(SDL_FINGERMOTION, 9, x + 60, y, 60, 0);
    frames(1);
    // A drag to the right turns it the other way: a sixtieth of a second of 60 px at speed 2.
    const float turned = std::remainder(yaw() - before, 360.0f);
    EXPECT_NEAR(turned, 60 * 2 * -0.8f / 60, 0.1f);
    finger(SDL_FINGERUP, 9, x + 60, y);
    frames(1);
}
