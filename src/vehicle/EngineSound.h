#pragma once
// A car's engine as it is heard. On the player's car it follows the vehicle controller: its
// revolutions set the note (so it climbs through each gear and drops at each shift), and the
// throttle and load how hard and bright it sounds; at rest it idles. On a traffic car, which has
// no controller, the revolutions come from how fast the car moves. Each frame the engine hands its
// note to the audio device, which places the other cars around the player's; nothing is heard
// while the sound is switched off or while the game's time stands still. The voice (cylinders,
// pitch, brightness, roughness, volume) is set in the scene for each car.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"

class VehicleController;

class EngineSound : public Behaviour {
public:
    // The voice.
    int cylinders = 4;       // firings a revolution: cylinders / 2
    float pitch = 1;         // times the firing frequency: below 1 deeper, above 1 sharper
    float brightness = 0.5f; // 0..1, how strong the upper partials are
    float roughness = 0.3f;  // 0..1, firing-to-firing jitter and combustion noise
    float volume = 0.8f;     // 0..1
    // A traffic car's: heard among the others, its revolutions from its speed.
    bool isTraffic = false;
    float idleRpm = 800;     // rev/min at rest
    float rpmPerKmh = 40;    // rev/min gained for each km/h
    float maxRpm = 3200;     // rev/min, a traffic car never revs higher

    // What it sounds like now.
    float rpm = 0;
    float throttle = 0;
    float load = 0;
    float firingHz = 0;
    bool heard = false;  // sent to the audio device this frame

    void onEnable() override;
    void onUpdate() override;
    void onComponentDestroyed() override;

private:
    Ref<VehicleController> car_;
    bool soundOn_ = true;
    bool moved_ = false;
    Vec3 lastPosition_{};
    float lastKmh_ = 0;
};
