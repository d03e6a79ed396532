#pragma once
// A sound by name: assets/audio.json says how each one is made; headless keeps only the name, and
// the window's mixer turns it into sound.
#include <string>

using AudioClip = std::string;
