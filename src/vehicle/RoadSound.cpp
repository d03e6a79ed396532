/*
 * Mixes five looping layers from the state of the car. onEnable gives each layer its own silent
 * source; every frame onUpdate works out five levels from slip, speed, hand brake and the ground
 * under each wheel, publishes them in the level fields and hands them to sound(), which starts or
 * stops the loops. The Layer order ties clips, sources and levels together. Ground materials are
 * looked up through a small cache, so the per-wheel query stays cheap.
 */
#include "vehicle/RoadSound.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/media/AudioSource.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Constants.h"

namespace {
constexpr std::size_t kKnownGrounds = 64;  // grounds remembered; past this the oldest is forgotten

float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

float RoadSound::squealFor(float slip, float threshold, float volume) {
    // A threshold of 1 leaves no range above it and would divide by zero below. With threshold
    // 0.15 and volume 0.7, a slip of 0.575 is halfway and gives 0.35.
    if (!(slip > threshold) || threshold >= 1) return 0;
    return unit(volume) * unit((slip - threshold) / (1 - threshold));
}

float RoadSound::windFor(float kmh, float startKmh, float fullKmh, float volume) {
    // An empty or reversed speed range gives silence instead of a division by zero. With the
    // defaults, 90 km/h is halfway from 20 to 160, so the level is 0.45 * 0.5 * 0.5, about 0.11.
    if (!(kmh > startKmh) || fullKmh <= startKmh) return 0;
    const float t = unit((kmh - startKmh) / (fullKmh - startKmh));
    return unit(volume) * t * t;
}

void RoadSound::onEnable() {
    car_ = object().getComponent<VehicleController>();
    soundOn_ = Constants::isSoundOn();
    // Must list the clips in the order of Layer, because the same index selects the source here
    // and in sound().
    const std::array<const std::string*, kLayers> clips{&squealClip, &skidClip, &dirtClip, &grassClip, &windClip};
    for (std::size_t i = 0; i < kLayers; ++i) {
        // Sources survive a disable and are reused, so enabling again does not add a second set.
        if (!sources_[i].get()) sources_[i] = Ref<AudioSource>(&object().addComponent<AudioSource>());
        AudioSource& s = *sources_[i];
        s.clip = *clips[i];
        s.loop = true;
        s.volume = 0;
    }
    known_.reserve(kKnownGrounds);
}

void RoadSound::onDisable() {
    for (auto& s : sources_)
        if (AudioSource* source = s.get(); source && source->isPlaying) source->stop();
    // The levels are cleared with the loops, since they are meant to read what is heard now.
    squealLevel = skidLevel = dirtLevel = grassLevel = windLevel = 0;
}

// A null ground, a ground without a mesh renderer and an unlisted material all count as road. The
// answer is kept per collider, so a material changed later is not noticed while that collider is
// remembered.
RoadSound::Surface RoadSound::surfaceOf(const Collider* ground) {
    if (!ground) return Surface::Road;
    for (const auto& [c, surface] : known_)
        if (c == ground) return surface;
    Surface surface = Surface::Road;
    if (Ref<MeshRenderer> mesh = ground->object().getComponent<MeshRenderer>(); mesh.get()) {
        const std::string name = mesh->materialName();
        // Dirt is tested first, so a material named in both lists is heard as dirt.
        if (std::find(dirtMaterials.begin(), dirtMaterials.end(), name) != dirtMaterials.end())
            surface = Surface::Dirt;
        else if (std::find(grassMaterials.begin(), grassMaterials.end(), name) != grassMaterials.end())
            surface = Surface::Grass;
    }
    // New grounds go to the back, so the front is the one first met longest ago. Erasing before
    // adding keeps the size within the reserved 64 entries.
    if (known_.size() == kKnownGrounds) known_.erase(known_.begin());
    known_.emplace_back(ground, surface);
    return surface;
}

void RoadSound::onUpdate() {
    const VehicleController* car = car_.get();
    // When this is false the five levels stay zero and still go through sound(), which is what
    // stops loops already playing.
    const bool heard = car && soundOn_ && Time::timeScale() != 0;
    float squeal = 0, skid = 0, dirt = 0, grass = 0, wind = 0;
    if (heard) {
        const float kmh = car->speed();
        const bool rolling = car->wheelsOnGround > 0;
        if (rolling) squeal = squealFor(car->tyreSlip, squealSlip, squealVolume);
        // At 20 km/h with the defaults the skid plays at 0.6 * 20 / 40 = 0.3.
        if (rolling && car->handBrake && car->activeControl && kmh > 1)
            skid = unit(skidVolume) * unit(kmh / std::max(1.0f, skidFullKmh));
        const std::size_t wheels = car->wheelCount();
        int onDirt = 0, onGrass = 0;
        for (std::size_t i = 0; i < wheels; ++i) {
            const Surface s = surfaceOf(car->wheelGround(i));
            onDirt += s == Surface::Dirt;
            onGrass += s == Surface::Grass;
        }
        if (wheels > 0) {
            // The floor of 1 keeps a full speed set to zero from dividing by zero. At 30 km/h with
            // two of four wheels on dirt, pace is 0.5 * 0.5 = 0.25 and dirt is 0.125.
            const float pace = unit(surfaceVolume) * unit(kmh / std::max(1.0f, surfaceFullKmh));
            dirt = pace * static_cast<float>(onDirt) / static_cast<float>(wheels);
            grass = pace * static_cast<float>(onGrass) / static_cast<float>(wheels);
        }
        wind = windFor(kmh, windStartKmh, windFullKmh, windVolume);
    }
    squealLevel = squeal;
    skidLevel = skid;
    dirtLevel = dirt;
    grassLevel = grass;
    windLevel = wind;
    sound(Squeal, squeal);
    sound(Skid, skid);
    sound(Dirt, dirt);
    sound(Grass, grass);
    sound(Wind, wind);
}

void RoadSound::sound(Layer layer, float level) {
    AudioSource* s = sources_[static_cast<std::size_t>(layer)].get();
    if (!s) return;
    s->volume = level;
    // A layer takes a channel only while it is heard.
    if (level > 0 && !s->isPlaying)
        s->play();
    else if (level <= 0 && s->isPlaying)
        s->stop();
}

// `/Car_1.RoadSound.squealLevel` and the other levels read what is heard; the levels can be tuned live.
REGISTER_CLASS(RoadSound, Behaviour) {
    // The clip names are copied to the sources in onEnable, so a changed name is taken up at the
    // next enable.
    c.field("squealClip", &RoadSound::squealClip);
    c.field("skidClip", &RoadSound::skidClip);
    c.field("dirtClip", &RoadSound::dirtClip);
    c.field("grassClip", &RoadSound::grassClip);
    c.field("windClip", &RoadSound::windClip);
    c.field("dirtMaterials", &RoadSound::dirtMaterials);
    c.field("grassMaterials", &RoadSound::grassMaterials);
    c.field("squealSlip", &RoadSound::squealSlip);
    c.field("squealVolume", &RoadSound::squealVolume);
    c.field("skidVolume", &RoadSound::skidVolume);
    c.field("skidFullKmh", &RoadSound::skidFullKmh);
    c.field("surfaceVolume", &RoadSound::surfaceVolume);
    c.field("surfaceFullKmh", &RoadSound::surfaceFullKmh);
    c.field("windVolume", &RoadSound::windVolume);
    c.field("windStartKmh", &RoadSound::windStartKmh);
    c.field("windFullKmh", &RoadSound::windFullKmh);
    // onUpdate overwrites the levels every frame, so a value set here by hand does not last.
    c.field("squealLevel", &RoadSound::squealLevel);
    c.field("skidLevel", &RoadSound::skidLevel);
    c.field("dirtLevel", &RoadSound::dirtLevel);
    c.field("grassLevel", &RoadSound::grassLevel);
    c.field("windLevel", &RoadSound::windLevel);
}
