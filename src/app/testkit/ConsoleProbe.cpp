/*
 * A behaviour that gives the console fields, properties and operations of many kinds to read, set
 * and call. The engine callbacks count their own runs and note the input they saw, the handlers
 * change state, log or return a result, and the registration at the end makes all this reachable
 * by name.
 */
#include "app/testkit/ConsoleProbe.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"

void ConsoleProbe::onStart() { ++starts; }

void ConsoleProbe::onUpdate() {
    ++updates;
    // Overwritten on each update, so these two show what the latest update saw and not whether a
    // touch or key ever came.
    touchesSeen = Input::touchCount();
    keySeen = Input::getKeyDown("C");
    if (logUpdates) Log::debugf("probe {} update {}", object().name, updates);
}

void ConsoleProbe::onAppPause(bool isPaused) {
    paused = isPaused;
    // Counts each call, whether it pauses or resumes, while paused keeps only the latest state.
    ++pauses;
}

void ConsoleProbe::Bump() {
    ++count;
    bumpFrame = Time::frameCount();
    // Kept beside the frame number to tell at which step of the frame the call ran; -2 stands for
    // no engine.
    bumpStep = Engine::exists() ? Engine::get().currentStep() : -2;
}

int ConsoleProbe::Roll(int high) const { return Random::range(0, high); }

void ConsoleProbe::Say(std::string text) { Log::debug(text); }

void ConsoleProbe::LoadLater(std::string scene) { SceneManager::loadScene(scene); }

REGISTER_CLASS(ConsoleProbe, Behaviour) {
    // Ties each name to its number, so that a ProbeMode value can be written and shown as Running
    // instead of 1.
    Reflect::defineEnum<ProbeMode>("ProbeMode", {{"Idle", 0}, {"Running", 1}, {"Done", 2}});
    c.field("count", &ConsoleProbe::count);
    c.field("speed", &ConsoleProbe::speed);
    c.field("flag", &ConsoleProbe::flag);
    c.field("label", &ConsoleProbe::label);
    c.field("mode", &ConsoleProbe::mode);
    c.field("tint", &ConsoleProbe::tint);
    c.field("offset", &ConsoleProbe::offset);
    c.field("turn", &ConsoleProbe::turn);
    c.field("target", &ConsoleProbe::target);
    c.field("partner", &ConsoleProbe::partner);
    c.field("numbers", &ConsoleProbe::numbers);
    c.field("items", &ConsoleProbe::items);
    c.secretField("apiKey", &ConsoleProbe::apiKey);
    c.field("logUpdates", &ConsoleProbe::logUpdates);
    c.field("starts", &ConsoleProbe::starts);
    c.field("updates", &ConsoleProbe::updates);
    c.field("pauses", &ConsoleProbe::pauses);
    c.field("paused", &ConsoleProbe::paused);
    c.field("quits", &ConsoleProbe::quits);
    // Goes through accessors to present the stored frame number as an int, which a plain field
    // binding would not do.
    c.property(
        "bumpFrame", [](const ConsoleProbe& p) { return static_cast<int>(p.bumpFrame); },
        [](ConsoleProbe& p, int v) { p.bumpFrame = v; });
    c.field("bumpStep", &ConsoleProbe::bumpStep);
    c.field("touchesSeen", &ConsoleProbe::touchesSeen);
    c.field("keySeen", &ConsoleProbe::keySeen);
    c.handler("Bump", &ConsoleProbe::Bump);
    // Add is overloaded, so a cast has to pick each version. Both are registered under one name
    // and differ in their parameters: one int, or two ints with an int result.
    c.handler("Add", static_cast<void (ConsoleProbe::*)(int)>(&ConsoleProbe::Add));
    c.handler("Add", static_cast<int (ConsoleProbe::*)(int, int) const>(&ConsoleProbe::Add));
    c.handler("Say", &ConsoleProbe::Say);
    c.handler("BumpLater", &ConsoleProbe::BumpLater);
    c.handler("LoadLater", &ConsoleProbe::LoadLater);
    c.handler("SetMode", &ConsoleProbe::SetMode);
    c.handler("Aim", &ConsoleProbe::Aim);
    c.handler("Scaled", &ConsoleProbe::Scaled);
    c.handler("Roll", &ConsoleProbe::Roll);
    // The entries from here on belong to the class, so using them takes no particular probe.
    c.staticField("globalCount", &ConsoleProbe::globalCount);
    c.staticField("defaultMode", &ConsoleProbe::defaultMode);
    c.staticField("instance", &ConsoleProbe::instance);
    c.staticOp("Twice", &ConsoleProbe::Twice);
    c.staticOp("CountUp", &ConsoleProbe::CountUp);
}
