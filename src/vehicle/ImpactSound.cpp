/*
 * Plays one-off clips at the contact point when a collision begins. onCollisionEnter converts the
 * closing speed to km/h, levelFor turns that into a volume, and the same speed picks the clips by
 * threshold. The sound switch is read only on enabling.
 */
#include "vehicle/ImpactSound.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/media/AudioSource.h"
#include "platform/physics/Collision.h"
#include "state/Constants.h"

namespace {
// A touch is still heard, however gentle, once it is heard at all.
constexpr float kSoftest = 0.12f;
}  // namespace

void ImpactSound::onEnable() { soundOn_ = Constants::isSoundOn(); }

float ImpactSound::levelFor(float kmh) const {
    // Written as a negation so that a speed that is not a number stays silent too.
    if (!(kmh >= quietestKmh)) return 0;
    const float share = fullKmh > 0 ? std::clamp(kmh / fullKmh, 0.0f, 1.0f) : 1.0f;
    // With the defaults, 35 km/h plays at 35 / 70 = 0.5, while 5 km/h would give 0.07 and is
    // raised to 0.12.
    return std::clamp(volume, 0.0f, 1.0f) * std::max(kSoftest, share);
}

void ImpactSound::onCollisionEnter(const Collision& collision) {
    const float kmh = collision.relativeSpeed * 3.6f;
    const float level = levelFor(kmh);
    if (level <= 0 || !soundOn_) return;
    const std::string& clip = kmh >= bangKmh ? bangClip : tapClip;
    AudioSource::playClipAtPoint(clip, collision.point, level);
    // Glass sounds on top of the first clip, but only the glass is recorded and the pair counts as
    // one impact.
    if (kmh >= glassKmh) AudioSource::playClipAtPoint(glassClip, collision.point, level);
    lastClip = kmh >= glassKmh ? glassClip : clip;
    lastVolume = level;
    ++impacts;
}

// `/Car_1.ImpactSound.lastClip` and `.impacts` tell what the car's hits sounded like.
REGISTER_CLASS(ImpactSound, Behaviour) {
    c.field("tapClip", &ImpactSound::tapClip);
    c.field("bangClip", &ImpactSound::bangClip);
    c.field("glassClip", &ImpactSound::glassClip);
    c.field("quietestKmh", &ImpactSound::quietestKmh);
    c.field("bangKmh", &ImpactSound::bangKmh);
    c.field("glassKmh", &ImpactSound::glassKmh);
    c.field("fullKmh", &ImpactSound::fullKmh);
    c.field("volume", &ImpactSound::volume);
    c.field("lastClip", &ImpactSound::lastClip);
    c.field("lastVolume", &ImpactSound::lastVolume);
    c.field("impacts", &ImpactSound::impacts);
}
