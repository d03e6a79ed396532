// The options panel's switches and control scheme, the quit panel, and the store popup's slide-in
// and back buttons.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "ScratchScenes.h"
#include "audio/SoundController.h"
#include "frontend/OptionsUIController.h"
#include "frontend/QuitUIController.h"
#include "frontend/Store.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/media/AudioSource.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AppServices.h"
#include "platform/ui/Image.h"
#include "platform/ui/PositionTween.h"
#include "state/Constants.h"

namespace {
// The source pointer stays null when make() is called without sound, so only tests that call
// make(true) may use it.
struct OptionsUIControllerTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    AudioSource* source = nullptr;
    OptionsUIController* options = nullptr;

    // Settings a test wants to see on the panel must be stored before this call, because the faces
    // are drawn as the panel starts.
    void make(bool withSound) {
        if (withSound) {
            auto& sound = engine.createObject("Sound");
            // It sits on the sound controller's own object, so its clip and history show what the
            // controller played.
            source = &sound.addComponent<AudioSource>();
            auto& controller = sound.addComponent<SoundController>();
            controller.menu_music_clip = "menu";
            controller.btn_sound_clip = "click";
        }
        auto& o = engine.createObject("Options");
        // Inactive until the sprites and images are assigned, so the panel's first drawing finds
        // them all.
        o.setActive(false);
        options = &o.addComponent<OptionsUIController>();
        options->btnOn_Img = "on";
        options->btnOff_Img = "off";
        options->checkboxOn = "ticked";
        options->checkboxOff = "blank";
        // Goes through the addresses of the four fields, so each one gets an image of its own.
        for (auto* image : {&options->music_Img, &options->sound_Img, &options->tilt_Img, &options->button_Img})
            *image = Ref<Image>(&engine.createObject("Face", &o).addComponent<Image>());
        o.setActive(true);
        engine.runFrame();
    }
};
}  // namespace

TEST_F(OptionsUIControllerTest, AFreshInstallShowsBothOnAndStoresThem) {
    make(true);
    // The -1 default tells a missing key from a stored 0. For both switches 0 means on and 1 means
    // off.
    EXPECT_EQ(Prefs::current().getInt("music", -1), 0);
    EXPECT_EQ(Prefs::current().getInt("sound", -1), 0);
    EXPECT_EQ(options->music_Img->sprite, "on");
    EXPECT_EQ(options->sound_Img->sprite, "on");
    // With no control scheme stored, the panel falls back to buttons.
    EXPECT_EQ(options->button_Img->sprite, "ticked");
    EXPECT_EQ(options->tilt_Img->sprite, "blank");
}

TEST_F(OptionsUIControllerTest, StoredOffSettingsAndTiltShowTheirFaces) {
    Prefs::current().setInt("music", 1);
    Prefs::current().setInt("sound", 1);
    Constants::SetVehicleControl("tilt");
    make(true);
    EXPECT_EQ(options->music_Img->sprite, "off");
    EXPECT_EQ(options->sound_Img->sprite, "off");
    EXPECT_EQ(options->tilt_Img->sprite, "ticked");
    EXPECT_EQ(options->button_Img->sprite, "blank");
}

TEST_F(OptionsUIControllerTest, MusicTogglesTheSettingTheFaceAndTheMenuMusic) {
    make(true);
    // The menu music is started by hand, so the first click has something to stop and the second
    // must bring the same clip back.
    source->clip = "menu";
    source->play();
    options->MusicClicked();
    EXPECT_EQ(Prefs::current().getInt("music"), 1);
    EXPECT_EQ(options->music_Img->sprite, "off");
    EXPECT_FALSE(source->isPlaying);
    options->MusicClicked();
    EXPECT_EQ(Prefs::current().getInt("music"), 0);
    EXPECT_EQ(options->music_Img->sprite, "on");
    EXPECT_TRUE(source->isPlaying);
    EXPECT_EQ(source->clip, "menu");
}

TEST_F(OptionsUIControllerTest, WithoutASoundControllerTheSwitchesStillWork) {
    // With no sound controller, a click must still store the setting and change the face.
    make(false);
    options->MusicClicked();
    EXPECT_EQ(Prefs::current().getInt("music"), 1);
    EXPECT_EQ(options->music_Img->sprite, "off");
    options->SoundClicked();
    EXPECT_EQ(Prefs::current().getInt("sound"), 1);
    EXPECT_EQ(options->sound_Img->sprite, "off");
}

TEST_F(OptionsUIControllerTest, SwitchingSoundOnClicksAndOffIsSilent) {
    make(true);
    // Measured after the panel has started, so sounds played earlier don't count.
    const std::size_t before = source->history.size();
    options->SoundClicked();  // off
    // The click follows the new setting and not the old one: switching off adds nothing to the
    // history, and switching on adds one entry.
    EXPECT_EQ(source->history.size(), before);
    options->SoundClicked();  // on
    EXPECT_EQ(source->history.size(), before + 1);
}

TEST_F(OptionsUIControllerTest, AnyChoiceButTiltMeansButtons) {
    make(true);
    struct Case {
        const char* val;
        const char* stored;
        const char* tiltFace;
    };
    // The comparison is exact, so "Tilt" with a capital and an empty choice both store "buttons".
    // Tilt goes first, so the next case also shows its tick being removed.
    for (Case c : {Case{"tilt", "tilt", "ticked"},
                   {"buttons", "buttons", "blank"},
                   {"Tilt", "buttons", "blank"},
                   {"", "buttons", "blank"}}) {
        SCOPED_TRACE(c.val);
        options->CheckBoxClicked(c.val);
        EXPECT_EQ(Constants::GetVehicleControl(), c.stored);
        EXPECT_EQ(options->tilt_Img->sprite, c.tiltFace);
    }
    // The counter is static, so the check uses the difference across the press and not its total.
    const int released = AppServices::releaseCount;
    options->BackPressed();
    EXPECT_EQ(AppServices::releaseCount, released + 1);
}

TEST(QuitUIController, NoReleasesResourcesAndYesQuits) {
    // Comes before the engine because the checks below expect the release count to start at 0 and
    // no quit to be pending.
    FreshRun run;
    Engine engine;
    auto& quit = engine.createObject("Quit").addComponent<QuitUIController>();
    engine.runFrame();
    quit.NoPressed();
    EXPECT_EQ(AppServices::releaseCount, 1);
    // Checked before Yes is pressed, because that press sets the flag.
    EXPECT_FALSE(AppServices::quitRequested);
    quit.YesPressed();
    EXPECT_TRUE(AppServices::quitRequested);
}

namespace {
Store& makeStore(Engine& engine) {
    auto& o = engine.createObject("Store");
    o.setActive(false);
    auto& tween = o.addComponent<PositionTween>();
    // The slide begins 720 units below its resting place.
    tween.from = {0, -720, 0};
    tween.to = {0, 0, 0};
    tween.duration = 0.5f;
    // Left off here, so the panel moves only if the store itself switches the tween on.
    tween.setEnabled(false);
    auto& store = o.addComponent<Store>();
    store.tweenPos = Ref<PositionTween>(&tween);
    o.setActive(true);
    engine.runFrame();
    return store;
}
}  // namespace

TEST(Store, SlidesInAndItsBackButtonDestroysItOnlyInTheMainMenu) {
    FreshRun run;
    ScratchScenes scenes{"MainMenu", "GamePlay"};
    Engine engine;
    // The active scene decides whether the back button hides the store or destroys it, so it is
    // loaded first.
    ASSERT_TRUE(SceneManager::loadNow("GamePlay"));
    Store& store = makeStore(engine);
    // After a single frame the slide is under way but has not arrived.
    EXPECT_NE(store.object().localPosition(), (Vec3{0, 0, 0}));
    // Half a second is 30 frames, so 40 leaves a margin of ten.
    engine.runFrames(40);
    EXPECT_EQ(store.object().localPosition(), (Vec3{0, 0, 0}));
    store.BackBtnClicked();
    EXPECT_FALSE(store.object().activeSelf());
    engine.runFrame();
    // A frame has passed since the press, enough for a pending destruction to take effect, so a
    // live store here was merely hidden.
    Ref<Store> kept(&store);
    ASSERT_TRUE(kept);
    // Shown again in the gameplay scene it is the same object, not slid in again.
    store.object().setActive(true);
    engine.runFrame();
    EXPECT_EQ(store.object().localPosition(), (Vec3{0, 0, 0}));

    ASSERT_TRUE(SceneManager::loadNow("MainMenu"));
    // Held as a Ref because it turns false once the store is destroyed, which a plain reference
    // could not show.
    Ref<Store> menuStore(&makeStore(engine));
    // A separate method from BackBtnClicked(), despite the similar name. The store must survive
    // it, so that the same object can be shown again and closed the other way.
    menuStore->Back_BtnClicked();
    EXPECT_TRUE(menuStore);
    menuStore->object().setActive(true);
    menuStore->BackBtnClicked();
    // The destruction takes effect during this frame, so the Ref is tested only afterwards.
    engine.runFrame();
    EXPECT_FALSE(menuStore);
}

TEST_F(OptionsUIControllerTest, TheConsentSwitchChangesTheStoredAnswerAndTellsTheAdNetwork) {
    // With an ads manager running, each click must reach the ad network as well as the store.
    Object::keepAcrossLoads(startAdsManager(engine).object());  // answered yes at start-up
    make(true);
    auto& face = engine.createObject("ConsentFace").addComponent<Image>();
    options->consent_Img = Ref<Image>(&face);
    // The consent face is attached after the panel has started, so it has to be drawn by hand this
    // once.
    options->ConsentUpdateUI();
    EXPECT_EQ(face.sprite, "on");
    options->ConsentClicked();
    // Consent is stored as the text "true" or "false", unlike the music and sound switches, which
    // store numbers.
    EXPECT_EQ(Prefs::current().getString("ConsentValue"), "false");
    EXPECT_FALSE(AdNetwork::consentGiven);
    EXPECT_EQ(face.sprite, "off");
    options->ConsentClicked();
    EXPECT_EQ(Prefs::current().getString("ConsentValue"), "true");
    EXPECT_TRUE(AdNetwork::consentGiven);
}

TEST_F(OptionsUIControllerTest, WithoutAnAdManagerTheConsentSwitchStillStoresTheAnswer) {
    make(false);
    // No answer is stored yet, so the first click counts as turning consent on. No consent image
    // is assigned either, and the click must cope with that.
    options->ConsentClicked();
    EXPECT_EQ(Prefs::current().getString("ConsentSet"), "true");
    EXPECT_EQ(Prefs::current().getString("ConsentValue"), "true");
}
