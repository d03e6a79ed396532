#pragma once
// Reads the clip descriptions of an audio file ({"clips": [{"name", "kind", ...}, ...]}, see
// AudioClipSpec). All or nothing: on bad content nothing is returned and the error names the file,
// the entry and why. A recording's file is named relative to the folder of the audio file, inside
// it (no absolute path, no "..", nothing but letters, digits, '_', '-', '.' and '/'), and is read
// by loadFile(); parse() alone leaves its samples empty.
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/render/AudioClipSpec.h"

class AudioClipBook {
public:
    static Result<std::vector<AudioClipSpec>> parse(const std::string& text);
    static Result<std::vector<AudioClipSpec>> loadFile(const std::string& path);
};
