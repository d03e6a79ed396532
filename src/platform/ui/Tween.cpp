/*
 * Turns elapsed time into a position in whole ticks and hands sample the factor that follows from
 * it. onUpdate and advance both lead to advanceTicks, which uses up the delay, moves the position
 * as the style says and then samples. The position runs from 0 to durationTicks; without a
 * duration, 0 and 1 stand for the two ends.
 */
#include "platform/ui/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

std::int64_t Tween::durationTicks() const { return duration > 0 ? Time::toTicks(duration) : 0; }

float Tween::factor() const {
    std::int64_t d = durationTicks();
    if (d <= 0) return position_ > 0 ? 1.0f : 0.0f;
    std::int64_t p = position_ < 0 ? 0 : (position_ > d ? d : position_);
    return static_cast<float>(static_cast<double>(p) / static_cast<double>(d));
}

void Tween::setFactor(float f) {
    f = f > 0 ? (f < 1 ? f : 1) : 0;
    std::int64_t d = durationTicks();
    position_ = d > 0 ? std::llround(static_cast<double>(f) * static_cast<double>(d)) : (f >= 0.5f ? 1 : 0);
    if (owner_) sample(factor());
}

void Tween::resetToBeginning() {
    started_ = false;
    // The beginning depends on the direction, so choose that first; a reversed tween starts at its
    // end, which is 1 when there is no duration.
    position_ = direction_ > 0 ? 0 : std::max<std::int64_t>(durationTicks(), 1);
    sample(factor());
}

// Position and delay state are kept, so a Once tween that finished forward ends again on its next
// advance unless it is reset.
void Tween::playForward() {
    direction_ = 1;
    setEnabled(true);
}

void Tween::playReverse() {
    direction_ = -1;
    setEnabled(true);
}

void Tween::onUpdate() { advance(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void Tween::advance(float seconds) { advanceTicks(Time::toTicks(seconds)); }

void Tween::advanceTicks(std::int64_t step) {
    if (!started_) {
        started_ = true;
        delayLeft_ = delay > 0 ? Time::toTicks(delay) : 0;
    }
    if (delayLeft_ > 0) {
        delayLeft_ -= step;
        if (delayLeft_ > 0) return;
        // Time beyond the delay is not lost: with 300 ticks left and a step of 1000, the tween
        // moves 700.
        step = -delayLeft_;
        delayLeft_ = 0;
    }
    std::int64_t d = durationTicks();
    if (d <= 0) {
        // No duration: straight to the end it plays toward.
        position_ = direction_ > 0 ? 1 : 0;
        sample(factor());
        if (style == TweenStyle::Once) setEnabled(false);
        return;
    }
    // The duration may have been shortened since the last step.
    position_ = position_ < 0 ? 0 : (position_ > d ? d : position_);
    switch (style) {
        case TweenStyle::Once:
            position_ += direction_ * step;
            if (direction_ > 0 ? position_ >= d : position_ <= 0) {
                position_ = direction_ > 0 ? d : 0;
                sample(factor());
                setEnabled(false);
                return;
            }
            break;
        // Adding d mends the negative remainder of a reversed step: with d = 100, 10 - 30 = -20
        // becomes 80.
        case TweenStyle::Loop: position_ = ((position_ + direction_ * step) % d + d) % d; break;
        case TweenStyle::PingPong: {
            // Unfold to a cycle of 2d ticks (out, then back), step along it, fold back.
            std::int64_t cycle = (direction_ > 0 ? position_ : 2 * d - position_) + step;
            // With d = 100, position 90 going out and a step of 30, the cycle reaches 120, which
            // folds back to 80 with the direction reversed.
            cycle %= 2 * d;
            direction_ = cycle <= d ? 1 : -1;
            position_ = cycle <= d ? cycle : 2 * d - cycle;
            break;
        }
    }
    sample(factor());
}

REGISTER_CLASS(Tween, Behaviour) {
    Reflect::defineEnum<TweenStyle>("TweenStyle", {{"Once", 0}, {"Loop", 1}, {"PingPong", 2}});
    c.field("duration", &Tween::duration);
    c.field("delay", &Tween::delay);
    c.field("style", &Tween::style);
    c.field("ignoreTimeScale", &Tween::ignoreTimeScale);
    c.property("factor", &Tween::factor, &Tween::setFactor);
    c.handler("resetToBeginning", &Tween::resetToBeginning);
    c.handler("playForward", &Tween::playForward);
    c.handler("playReverse", &Tween::playReverse);
}
