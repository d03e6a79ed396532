#pragma once
// How one path of the map fills with traffic: which car templates, how many, and how far apart.
#include <vector>

#include "platform/core/Reflect.h"

struct PathsSetting {
    int pathIndex = 0;                        // into the generator's `path`
    std::vector<int> vehicalIndexes;          // template indices, drawn with equal chance per entry
    int number_Of_vhecals_For_this_Path = 0;  // spawn attempts
    float timeIntervalForSpawning = 0;        // seconds of game time before each attempt
};

template <>
struct ValueTraits<PathsSetting> : RecordTraits<PathsSetting> {};
