#pragma once
// The player's car heard hitting things: each contact as it begins plays one impact, chosen by
// how hard the two met (their closing speed) and as loud as that: a tap for a touch, a bang for a
// knock, and a bang with breaking glass for a hard hit. Contacts gentler than a walk are not heard.
// The crash of the game over is the sound controller's and sounds besides.
#include <string>

#include "platform/core/Behaviour.h"

class ImpactSound : public Behaviour {
public:
    std::string tapClip = "fx_impact_tap";
    std::string bangClip = "fx_impact_bang";
    std::string glassClip = "fx_impact_glass";
    float quietestKmh = 3;  // closing speed below which a contact is not heard
    float bangKmh = 15;     // from here a bang instead of a tap
    float glassKmh = 45;    // from here glass breaks with the bang
    float fullKmh = 70;     // at this closing speed and above, full volume
    float volume = 1;       // 0..1

    // The last impact heard, and how many so far, for tests and the console.
    std::string lastClip;
    float lastVolume = 0;
    int impacts = 0;

    void onEnable() override;
    void onCollisionEnter(const Collision& collision) override;

    // The level a contact closing at `kmh` plays at (0 unheard).
    float levelFor(float kmh) const;

private:
    bool soundOn_ = true;
};
