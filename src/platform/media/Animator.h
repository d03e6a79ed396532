#pragma once
// An animation state machine on an object, by controller name. Headless it keeps the parameters the
// game sets (booleans by name, triggers) and a record of every trigger fired, for tests and the console.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"

class Animator : public Behaviour {
public:
    static constexpr std::size_t kTriggerRecordLimit = 256;

    std::string controller;                  // the animation controller's name
    std::vector<std::string> parameters;     // the boolean parameters its controller declares ("CanWalk")
    std::vector<std::string> firedTriggers;  // every setTrigger, oldest first (the latest kept)

    void setBool(std::string name, bool value);
    // False for a parameter never set.
    bool getBool(std::string name) const;
    bool declares(std::string name) const;

    // Sets a trigger; it stays set until reset (no states consume it headless).
    void setTrigger(std::string name);
    void resetTrigger(std::string name);
    bool isTriggerSet(std::string name) const;

private:
    std::vector<std::pair<std::string, bool>> bools_;
    std::vector<std::string> setTriggers_;
};
