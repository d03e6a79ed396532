/*
 * Turns a car's motion into one engine note a frame. onUpdate takes revolutions, throttle and load
 * from the controller found in onEnable or, without one, works them out from the change in
 * position; it then derives the firing frequency and passes the note to the current audio sink.
 * Each note carries its component as owner, and the same pointer is reported to the sink on
 * destruction.
 */
#include "vehicle/EngineSound.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/media/AudioSink.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Constants.h"

void EngineSound::onEnable() {
    car_ = object().getComponent<VehicleController>();
    // The switch is only turned in the menus, so once a scene is enough.
    soundOn_ = Constants::isSoundOn();
    moved_ = false;
}

void EngineSound::onUpdate() {
    // Cleared first, so the early return below leaves it false while the other readings stay
    // current.
    heard = false;
    if (const VehicleController* car = car_.get()) {
        rpm = car->engineRpm;
        throttle = car->appliedThrottle;
        load = car->engineLoad;
    } else {
        // A car moved along its path: the revolutions follow its speed, and it works while it
        // gathers speed.
        const Vec3 at = object().position();
        const float dt = Time::deltaTime();
        if (dt > 0) {
            // The first frame after enabling has no usable last position, so its speed counts as
            // zero. After that, 0.2 m in 0.02 s is 10 m/s, or 36 km/h.
            const float kmh = moved_ ? Vec3::distance(at, lastPosition_) / dt * 3.6f : 0.0f;
            // Gaining 10 km/h per second or more is full load; slowing down clamps to none.
            const float gaining = std::clamp((kmh - lastKmh_) / (dt * 10), 0.0f, 1.0f);
            throttle = std::max(gaining, kmh > 1 ? 0.25f : 0.0f);
            load = gaining;
            // With the defaults, 36 km/h gives 800 + 36 * 40 = 2240 rev/min, and the cap is
            // reached at 60 km/h.
            rpm = std::min(maxRpm, idleRpm + kmh * rpmPerKmh);
            lastKmh_ = kmh;
        }
        lastPosition_ = at;
        moved_ = true;
    }
    // A cylinder fires once in two revolutions: 2240 / 60 * 4 / 2 is about 75 Hz at pitch 1.
    firingHz = rpm / 60 * static_cast<float>(std::max(1, cylinders)) / 2 * pitch;
    AudioSink* sink = AudioSink::current();
    if (!sink || !soundOn_ || Time::timeScale() == 0) return;
    EngineNote note;
    note.owner = this;
    note.traffic = isTraffic;
    note.position = object().position();
    note.right = object().right();
    note.firingHz = firingHz;
    note.throttle = throttle;
    note.load = load;
    note.volume = volume;
    note.brightness = brightness;
    note.roughness = roughness;
    sink->engineNote(note);
    heard = true;
}

void EngineSound::onComponentDestroyed() {
    if (AudioSink* sink = AudioSink::current()) sink->engineGone(this);
}

// `/Car_1.EngineSound.rpm` and `.heard` read what the player hears; the voice can be tried out live.
REGISTER_CLASS(EngineSound, Behaviour) {
    c.field("cylinders", &EngineSound::cylinders);
    c.field("pitch", &EngineSound::pitch);
    c.field("brightness", &EngineSound::brightness);
    c.field("roughness", &EngineSound::roughness);
    c.field("volume", &EngineSound::volume);
    c.field("isTraffic", &EngineSound::isTraffic);
    c.field("idleRpm", &EngineSound::idleRpm);
    c.field("rpmPerKmh", &EngineSound::rpmPerKmh);
    c.field("maxRpm", &EngineSound::maxRpm);
    c.field("rpm", &EngineSound::rpm);
    c.field("throttle", &EngineSound::throttle);
    c.field("load", &EngineSound::load);
    c.field("firingHz", &EngineSound::firingHz);
    c.field("heard", &EngineSound::heard);
}
