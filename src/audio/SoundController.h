#pragma once
// The game's only player of music and effects, through one audio source. The first controller
// created survives scene loads; every later copy removes itself. Music operations do nothing while
// music is off, effect operations nothing while sound is off.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/media/AudioClip.h"

class AudioSource;

class SoundController : public Behaviour {
public:
    static inline Ref<SoundController> instance;
    static inline bool objCreated = false;

    AudioClip menu_music_clip;
    AudioClip ingame_music_clip;
    AudioClip btn_sound_clip;
    AudioClip level_complete;
    AudioClip game_over;
    AudioClip greenRing;
    AudioClip carCrash;
    AudioClip starsCollect;
    // Element 4 greets at the destination; random greetings come from all but the last.
    std::vector<AudioClip> GreetingSoundsList;
    std::vector<AudioClip> CrashSoundsList;
    std::vector<AudioClip> TrafficSoundsList;

    void onCreate() override;

    void MenuMusicPlay();
    void IngameMusicPlay();
    void LevelCompleteSound();
    void GameOverSound();
    void StopMusicCheck();
    void ButtonSoundPlay();
    void CarCrashSoundPlay();
    void GreenRingSoundPlay();
    void StarsSoundPlay();
    void CrashSound();
    void TrafficSound();
    // -1 asks for a random greeting.
    void GreetingSound(int index);

private:
    AudioSource* source() const;
    void playMusic(const AudioClip& clip, const char* what);
    void playEffect(const AudioClip& clip, const char* what);
    void playFromList(const std::vector<AudioClip>& list, int index, const char* what);
};
