#include "app/console/AutoplayCommands.h"

#include "app/autoplay/CareerAutoplay.h"
#include "app/autoplay/FreeRoamAutoplay.h"
#include "app/replay/StateHash.h"

namespace {
using Result = Console::Result;
using Words = std::vector<ConsoleWord>;

// `autoplay free [MAP]`: roams the map (the city unless named) for two paid rides and a refuel; a
// run that does not get there is a failed expectation.
Result autoplayFree(Console& console, const Words& w) {
    if (w.size() > 3) return console.usageError(w[0].text);
    const std::string map = w.size() == 3 ? w[2].text : "city";
    const std::string scene = FreeRoamAutoplay::sceneOf(map);
    if (scene.empty()) return Result::error("autoplay free: the maps are city, offroad and village, not '" + map + "'");
    console.openLogWindow();
    FreeRoamAutoplay::FrameStep step = [&console] { console.runFramesInWindow(1); };
    if (auto loaded = FreeRoamAutoplay::load(scene, step); !loaded) return Result::error("autoplay: " + loaded.why());
    FreeRoamAutoplay player;
    FreeRoamAutoplay::Outcome outcome = player.play(console.out(), step);
    if (!outcome.completed) return Result::failed("autoplay free " + map + ": " + outcome.failure);
    return Result::ok();
}

// Selects the level, loads the scene, plays it; a level that does not complete is a failed
// expectation.
Result cmdAutoplay(Console& console, const Words& w) {
    if (w.size() >= 2 && !w[1].quoted && w[1].text == "free") return autoplayFree(console, w);
    if (w.size() != 3 && w.size() != 4) return console.usageError(w[0].text);
    int mode = 0, level = 0;
    if (w[1].quoted || w[2].quoted || !CareerAutoplay::parseSelection(w[1].text, w[2].text, mode, level))
        return Result::error("autoplay: the mission mode is 1, 2 or 3 and the level 1 to 10, not '" + w[1].text + " " +
                             w[2].text + "'");
    std::string scene = w.size() == 4 ? w[3].text : "GamePlay";

    console.openLogWindow();
    CareerAutoplay::FrameStep step = [&console] { console.runFramesInWindow(1); };
    auto loaded = CareerAutoplay::loadLevel(mode, level, scene, step);
    if (!loaded) return Result::error("autoplay: " + loaded.why());
    CareerAutoplay player;
    CareerAutoplay::Outcome outcome = player.play(console.out(), step);
    if (!outcome.completed) return Result::failed("autoplay " + w[1].text + " " + w[2].text + ": " + outcome.failure);
    return Result::ok();
}

// Prints the line the autoplay host ends on, for the run as it stands, so a script's run can be
// set beside a host's.
Result cmdStateHash(Console& console, const Words& w) {
    if (w.size() != 1) return console.usageError(w[0].text);
    console.out() << StateHash::line() << "\n";
    return Result::ok();
}
}  // namespace

void AutoplayCommands::add(Console& console) {
    console.addCommand("autoplay",
                       {"autoplay MISSION_MODE LEVEL [SCENE] | autoplay free [city|offroad|village]",
                        "play that career level (mission mode 1-3, level 1-10) through the autopilot, in "
                        "\"GamePlay\" or SCENE; or roam a map (the city unless named) for two paid rides and a refuel"},
                       cmdAutoplay);
    console.addCommand("state-hash",
                       {"state-hash", "print the state hash line an autoplay run ends on, for the run as it stands"},
                       cmdStateHash);
}
