#pragma once
// The shared clock of the UI toolkit's tweens: after an optional delay it moves a factor from 0 to 1
// over `duration` seconds (once, looping or back and forth) and lets the concrete tween write its
// value for that factor. A tween that plays once switches itself off at its end.
#include <cstdint>

#include "platform/core/Behaviour.h"

enum class TweenStyle { Once, Loop, PingPong };

class Tween : public Behaviour {
public:
    float duration = 1;  // seconds from start to end
    float delay = 0;     // seconds before the first move, counted from the first frame after a reset
    TweenStyle style = TweenStyle::Once;
    bool ignoreTimeScale = false;  // run on unscaled time (menus that animate while the game is paused)

    // Back to the start value (written at once); the delay applies again.
    void resetToBeginning();
    // Plays toward the end from where it is, switching the tween on.
    void playForward();
    void playReverse();

    // 0 at the start value, 1 at the end value.
    float factor() const;
    void setFactor(float f);
    bool forward() const { return direction_ > 0; }

    // Advances by `seconds` (whole ticks of 1/60000 s); onUpdate does this with the frame time.
    void advance(float seconds);
    void onUpdate() override;

protected:
    // Writes the value at `factor` to the object.
    virtual void sample(float factor) = 0;

private:
    std::int64_t durationTicks() const;
    void advanceTicks(std::int64_t ticks);

    // Progress counts whole ticks, as game time does, so sixty 1/60 s frames of a 1-second tween
    // land exactly on its end and a delay of 0.5 s ends exactly after thirty.
    std::int64_t position_ = 0;  // ticks from the start value toward the end value
    int direction_ = 1;
    std::int64_t delayLeft_ = 0;  // ticks
    bool started_ = false;
};
