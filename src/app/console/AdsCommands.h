#pragma once
// `ads ready`, `ads reward`, `ads fail`: the console's hands on the stand-in ad network.
#include "app/console/Console.h"

class AdsCommands {
public:
    static void add(Console& console);
};
