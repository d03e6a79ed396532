/*
 * Gives the console its autoplay command, which checks its words, loads the level and lets
 * CareerAutoplay drive it through a step callback that runs one frame at a time on the same
 * console. Bad words and a failed load are errors.
 */
#include "app/AutoplayCommands.h"

#include <charconv>

#include "app/CareerAutoplay.h"

namespace {
using Result = Console::Result;
using Words = std::vector<ConsoleWord>;

bool wholeNumber(const ConsoleWord& w, int& out) {
    if (w.quoted || w.text.empty()) return false;
    const char* end = w.text.data() + w.text.size();
    // from_chars stops at the first character it can't use, so for "3x" it reads 3 but stops short
    // of the end, and the word is refused.
    auto res = std::from_chars(w.text.data(), end, out);
    return res.ec == std::errc() && res.ptr == end;
}

// Selects the level, loads the scene, plays it; a level that does not complete is a failed
// expectation.
Result cmdAutoplay(Console& console, const Words& w) {
    if (w.size() != 3 && w.size() != 4) return Result::error("usage: autoplay MISSION_MODE LEVEL [SCENE]");
    int mode = 0, level = 0;
    if (!wholeNumber(w[1], mode) || mode < 1 || mode > 3)
        return Result::error("autoplay: the mission mode is 1, 2 or 3, not '" + w[1].text + "'");
    if (!wholeNumber(w[2], level) || level < 1 || level > 10)
        return Result::error("autoplay: the level is 1 to 10, not '" + w[2].text + "'");
    std::string scene = w.size() == 4 ? w[3].text : "GamePlay";

    console.openLogWindow();
    // The window opened above serves the whole play; runFrames would call openLogWindow again at
    // each step.
    CareerAutoplay::FrameStep step = [&console] { console.runFramesInWindow(1); };
    std::string why;
    if (!CareerAutoplay::loadLevel(mode, level, scene, step, why)) return Result::error("autoplay: " + why);
    CareerAutoplay player;
    CareerAutoplay::Outcome outcome = player.play(console.out(), step);
    if (!outcome.completed)
        return Result::failed("autoplay " + w[1].text + " " + w[2].text + ": " + outcome.failure);
    return Result::ok();
}
}  // namespace

void AutoplayCommands::add(Console& console) { console.addCommand("autoplay", cmdAutoplay); }
