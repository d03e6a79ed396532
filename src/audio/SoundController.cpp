/*
 * Checks a player setting, picks a clip and hands it to the AudioSource on the same object. The
 * public operations test Constants::isMusicOn or isSoundOn first, then mostly go through
 * playMusic, playEffect or playFromList, which look the source up afresh and log an error when
 * there is nothing to play. Music takes over the source's clip, so one track replaces another,
 * while effects are one-shots that do not assign it. onCreate settles which copy stays and has to
 * run before instance can be used.
 */
#include "audio/SoundController.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/media/AudioSource.h"
#include "state/Constants.h"

// Both statics are shared by all copies. A later copy destroys its own scene object and returns
// before touching instance, which therefore goes on pointing at the survivor.
void SoundController::onCreate() {
    if (objCreated) {
        Object::destroy(object());
        return;
    }
    instance = Ref<SoundController>(this);
    // Without this the object would go with its scene while objCreated stayed true, and every
    // later copy would then remove itself, leaving no controller at all.
    Object::keepAcrossLoads(object());
    objCreated = true;
}

// Null when this controller or its object is destroyed, when it is not attached, or when the
// object has no AudioSource. The tests run left to right, so object() is reached only after
// attached() has passed.
AudioSource* SoundController::source() const {
    if (isDestroyed() || !attached() || object().isDestroyed()) return nullptr;
    return object().getComponent<AudioSource>().get();
}

void SoundController::playMusic(const AudioClip& clip, const char* what) {
    AudioSource* s = source();
    if (!s || clip.empty()) {
        // The message names what is missing: the audio source if there is none, otherwise the clip
        // described by what.
        Log::errorf("SoundController: no {} to play", s ? what : "audio source");
        return;
    }
    s->clip = clip;
    s->play();
}

void SoundController::playEffect(const AudioClip& clip, const char* what) {
    AudioSource* s = source();
    if (!s || clip.empty()) {
        Log::errorf("SoundController: no {} to play", s ? what : "audio source");
        return;
    }
    s->playOneShot(clip, 1.0f);
}

// Valid indexes run from 0 to size - 1, so an empty list refuses every index. The size is cast to
// int to keep the comparison signed; a negative index would otherwise turn into a huge unsigned
// one.
void SoundController::playFromList(const std::vector<AudioClip>& list, int index, const char* what) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Log::errorf("SoundController: no {} at index {} (the list holds {})", what, index, list.size());
        return;
    }
    playEffect(list[static_cast<std::size_t>(index)], what);
}

void SoundController::MenuMusicPlay() {
    if (!Constants::isMusicOn()) return;
    playMusic(menu_music_clip, "menu music");
    Log::debug("menu music");
}

void SoundController::IngameMusicPlay() {
    if (Constants::isMusicOn()) playMusic(ingame_music_clip, "in-game music");
}

void SoundController::LevelCompleteSound() {
    if (Constants::isMusicOn()) playMusic(level_complete, "level complete jingle");
}

void SoundController::GameOverSound() {
    if (Constants::isMusicOn()) playMusic(game_over, "game over jingle");
}

// Brings playback in line with the music setting: on starts the menu track, whichever track was
// set before, and off stops the source.
void SoundController::StopMusicCheck() {
    if (Constants::isMusicOn()) {
        MenuMusicPlay();
        return;
    }
    if (AudioSource* s = source()) s->stop();
}

void SoundController::ButtonSoundPlay() {
    // A later copy that just removed itself may still be asked: it has no source then.
    if (!Constants::isSoundOn() || !source()) return;
    playEffect(btn_sound_clip, "button sound");
}

void SoundController::CarCrashSoundPlay() {
    if (Constants::isSoundOn()) playEffect(carCrash, "crash impact");
}

void SoundController::GreenRingSoundPlay() {
    if (Constants::isSoundOn()) playEffect(greenRing, "ring sound");
}

void SoundController::StarsSoundPlay() {
    if (Constants::isSoundOn()) playEffect(starsCollect, "star sound");
}

void SoundController::CrashSound() {
    if (!Constants::isSoundOn()) return;
    // An empty list is passed on with index 0 just to get the error logged, and Random::range is
    // never asked for an empty range.
    if (CrashSoundsList.empty()) return playFromList(CrashSoundsList, 0, "crash sound");
    // The upper bound is excluded, so the size itself can be passed: three clips draw 0, 1 or 2.
    playFromList(CrashSoundsList, Random::range(0, static_cast<int>(CrashSoundsList.size())), "crash sound");
}

void SoundController::TrafficSound() {
    if (!Constants::isSoundOn()) return;
    if (TrafficSoundsList.empty()) return playFromList(TrafficSoundsList, 0, "traffic sound");
    playFromList(TrafficSoundsList, Random::range(0, static_cast<int>(TrafficSoundsList.size())), "traffic sound");
}

void SoundController::GreetingSound(int index) {
    if (!Constants::isSoundOn()) return;
    if (index == -1) {
        // Never the last one: that greeting is kept for the destination.
        int count = static_cast<int>(GreetingSoundsList.size()) - 1;
        // Five greetings give a count of 4 and a draw from 0 to 3. One greeting or none gives 0 or
        // -1, and the empty list then makes playFromList log an error instead of playing the
        // reserved greeting.
        if (count < 1) return playFromList({}, 0, "random greeting");
        index = Random::range(0, count);
    }
    // An explicit index arrives here unchanged, so the last greeting can still be asked for by
    // number. Negative values other than -1 are refused by playFromList.
    playFromList(GreetingSoundsList, index, "greeting");
}

REGISTER_CLASS(SoundController, Behaviour) {
    c.staticField("instance", &SoundController::instance);
    c.staticField("objCreated", &SoundController::objCreated);
    c.field("menu_music_clip", &SoundController::menu_music_clip);
    c.field("ingame_music_clip", &SoundController::ingame_music_clip);
    c.field("btn_sound_clip", &SoundController::btn_sound_clip);
    c.field("level_complete", &SoundController::level_complete);
    c.field("game_over", &SoundController::game_over);
    c.field("greenRing", &SoundController::greenRing);
    c.field("carCrash", &SoundController::carCrash);
    c.field("starsCollect", &SoundController::starsCollect);
    c.field("GreetingSoundsList", &SoundController::GreetingSoundsList);
    c.field("CrashSoundsList", &SoundController::CrashSoundsList);
    c.field("TrafficSoundsList", &SoundController::TrafficSoundsList);
    c.handler("MenuMusicPlay", &SoundController::MenuMusicPlay);
    c.handler("IngameMusicPlay", &SoundController::IngameMusicPlay);
    c.handler("LevelCompleteSound", &SoundController::LevelCompleteSound);
    c.handler("GameOverSound", &SoundController::GameOverSound);
    c.handler("StopMusicCheck", &SoundController::StopMusicCheck);
    c.handler("ButtonSoundPlay", &SoundController::ButtonSoundPlay);
    c.handler("CarCrashSoundPlay", &SoundController::CarCrashSoundPlay);
    c.handler("GreenRingSoundPlay", &SoundController::GreenRingSoundPlay);
    c.handler("StarsSoundPlay", &SoundController::StarsSoundPlay);
    c.handler("CrashSound", &SoundController::CrashSound);
    c.handler("TrafficSound", &SoundController::TrafficSound);
    c.handler("GreetingSound", &SoundController::GreetingSound);
}
