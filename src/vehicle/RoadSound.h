#pragma once
// What the player's car sounds like on the road beside its engine: the tyres squealing once they
// slide past a threshold (louder the more they slide), the rear tyres skidding while the hand
// brake is on and the car moves, the ground under the wheels on dirt and on grass (from the
// material of what they stand on), and the wind rising with speed. Each is a steady loop on an
// audio source of the car's own, heard only while its level is above zero; nothing is heard while
// the sound is switched off or the game's time stands still.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class AudioSource;
class Collider;
class VehicleController;

class RoadSound : public Behaviour {
public:
    enum Layer { Squeal, Skid, Dirt, Grass, Wind, kLayers };
    enum class Surface { Road, Dirt, Grass };

    // The clips, one a layer.
    std::string squealClip = "fx_tyre_squeal";
    std::string skidClip = "fx_skid";
    std::string dirtClip = "fx_surface_dirt";
    std::string grassClip = "fx_surface_grass";
    std::string windClip = "fx_wind";
    // The ground's materials heard as dirt and as grass; any other is road.
    std::vector<std::string> dirtMaterials{"Dirt"};
    std::vector<std::string> grassMaterials{"Grass", "Meadow", "Garden"};
    // Levels.
    float squealSlip = 0.15f;    // the tyres' slip (0..1) where they start to squeal
    float squealVolume = 0.7f;   // at full slip
    float skidVolume = 0.6f;     // hand brake on at skidFullKmh and above
    float skidFullKmh = 40;
    float surfaceVolume = 0.5f;  // at surfaceFullKmh and above
    float surfaceFullKmh = 60;
    float windVolume = 0.45f;    // at windFullKmh and above; from windStartKmh it rises as the square
    float windStartKmh = 20;
    float windFullKmh = 160;

    // What is heard now (0..1, before the effects volume), for tests and the console.
    float squealLevel = 0;
    float skidLevel = 0;
    float dirtLevel = 0;
    float grassLevel = 0;
    float windLevel = 0;

    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;

    // The squeal's level at the tyres' `slip` (0 up to `threshold`), and the wind's at `kmh`.
    static float squealFor(float slip, float threshold, float volume);
    static float windFor(float kmh, float startKmh, float fullKmh, float volume);

private:
    Surface surfaceOf(const Collider* ground);
    void sound(Layer layer, float level);

    Ref<VehicleController> car_;
    std::array<Ref<AudioSource>, kLayers> sources_{};
    // What each ground collider met so far is made of; looked up once each.
    std::vector<std::pair<const Collider*, Surface>> known_;
    bool soundOn_ = true;
};
