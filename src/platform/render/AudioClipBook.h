#pragma once
// Reads the clip descriptions of an audio file ({"clips": [{"name", "kind", ...}, ...]}, see
// AudioClipSpec). All or nothing: on bad content nothing is returned and the error names the file,
// the entry and why.
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/render/AudioClipSpec.h"

class AudioClipBook {
public:
    static Result<std::vector<AudioClipSpec>> parse(const std::string& text);
    static Result<std::vector<AudioClipSpec>> loadFile(const std::string& path);
};
