/*
 * Stores named flags and triggers for other code to set and query. Names are found by linear
 * search, case-sensitive, and are not checked against the declared parameters. Set triggers and
 * the record of fired ones are separate lists.
 */
#include "platform/media/Animator.h"

#include <algorithm>

#include "platform/core/Reflect.h"

void Animator::setBool(std::string name, bool value) {
    for (auto& [n, v] : bools_)
        if (n == name) {
            v = value;
            return;
        }
    // First use of a name adds it, so each name has one entry.
    bools_.emplace_back(std::move(name), value);
}

bool Animator::getBool(std::string name) const {
    for (const auto& [n, v] : bools_)
        if (n == name) return v;
    // A flag never set reads as false.
    return false;
}

bool Animator::declares(std::string name) const {
    return std::find(parameters.begin(), parameters.end(), name) != parameters.end();
}

void Animator::setTrigger(std::string name) {
    // Drops the oldest entry first, which keeps the record within its limit.
    if (firedTriggers.size() >= kTriggerRecordLimit) firedTriggers.erase(firedTriggers.begin());
    firedTriggers.push_back(name);
    // Firing twice records two entries but sets the trigger once.
    if (!isTriggerSet(name)) setTriggers_.push_back(std::move(name));
}

// Leaves firedTriggers alone; an unset name changes nothing.
void Animator::resetTrigger(std::string name) { std::erase(setTriggers_, name); }

bool Animator::isTriggerSet(std::string name) const {
    return std::find(setTriggers_.begin(), setTriggers_.end(), name) != setTriggers_.end();
}

REGISTER_CLASS(Animator, Behaviour) {
    c.field("controller", &Animator::controller);
    c.field("parameters", &Animator::parameters);
    c.field("firedTriggers", &Animator::firedTriggers);
    c.handler("setBool", &Animator::setBool);
    c.handler("getBool", &Animator::getBool);
    c.handler("declares", &Animator::declares);
    c.handler("setTrigger", &Animator::setTrigger);
    c.handler("resetTrigger", &Animator::resetTrigger);
    c.handler("isTriggerSet", &Animator::isTriggerSet);
}
