#pragma once
// The console's built-in commands: load, restart, frames, wait, call, press, get, set, expect,
// expect-log, no-log, prefs, seed, clock, app and input. Commands that need later systems (the
// autopilot's drive-to, teleport, the ad network's ads) are added to the same table by their owners.
#include "app/console/Console.h"

class ConsoleCommands {
public:
    static void addBuiltins(Console& console);
};
