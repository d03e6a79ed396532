#pragma once
// Says what a counter just gained: when the number a label shows goes up, `notice` shows "+" and
// the gain for `seconds` of real time (so it also shows while the game is held), then hides. The
// first number it reads is where it starts, so opening a screen shows no gain.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Text;

class GainNotice : public Behaviour {
public:
    Ref<Text> source;             // the counter's label, read each frame
    Ref<Text> notice;             // its object is shown and hidden
    std::string suffix;           // after the gain: " cash", say
    float seconds = 2.0f;

    void onUpdate() override;

private:
    bool primed_ = false;
    long long last_ = 0;
    std::string seen_;
    float left_ = 0;
};
