#pragma once
// Reads the clip descriptions of an audio file ({"clips": [{"name", "kind", ...}, ...]}, see
// AudioClipSpec). All or nothing: on bad content nothing is returned and the error names the file,
// the entry and why.
#include <string>
#include <vector>

#include "platform/render/AudioClipSpec.h"

class AudioClipBook {
public:
    static bool parse(const std::string& text, std::vector<AudioClipSpec>& out, std::string& error);
    static bool loadFile(const std::string& path, std::vector<AudioClipSpec>& out, std::string& error);
};
