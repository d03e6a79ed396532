#pragma once
// Reads the clip descriptions of an audio file ({"clips": [{"name", "kind", ...}, ...]}, see
// AudioClipSpec). All or nothing: on bad content nothing is returned and the error names the file,
// the entry and why. A recording's file is named relative to the folder of the audio file, inside
// it (no absolute path, no "..", nothing but letters, digits, '_', '-', '.' and '/'), and is read
// by loadFile(); parse() alone leaves its samples empty.
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/desktop/audio/AudioClipSpec.h"

class AudioClipBook {
public:
    // Every clip is made whole at start and kept for the run (about 10 MB a minute as the mixer
    // holds it): one clip may last five minutes, room for a piece of music, and all of them ten.
    static constexpr double kMaxClipSeconds = 300;
    static constexpr double kMaxTotalSeconds = 600;

    static Result<std::vector<AudioClipSpec>> parse(const std::string& text);
    static Result<std::vector<AudioClipSpec>> loadFile(const std::string& path);
};
