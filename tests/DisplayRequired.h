#pragma once
// Tests that need a display: skipped with the reason when none can be opened, except under the
// Xvfb run of the suite (CURBSIDE_REQUIRE_DISPLAY set), where a missing display is a failure.
#include <cstdlib>

inline bool displayRequired() { return std::getenv("CURBSIDE_REQUIRE_DISPLAY") != nullptr; }
