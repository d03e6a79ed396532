#pragma once
// `autoplay M L [SCENE]`: the console plays career level L of mission mode M (in "GamePlay" unless
// SCENE names another) through the autopilot, printing its event lines.
#include "app/Console.h"

class AutoplayCommands {
public:
    static void add(Console& console);
};
