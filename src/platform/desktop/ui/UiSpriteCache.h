#pragma once
// The UI's sprites: an image's sprite name is a picture at ui/NAME.bmp under an asset root (tests'
// roots first, as for scenes), loaded into the UI atlas on first use and kept. A sprite that is not
// there is painted when UiSpriteArt has a picture of that name, else remembered as missing, so its
// image draws its plain colour without a look at the disk each frame. Names are plain words (letters, digits, '_' and '-'): a name cannot reach outside ui/.
#include <string>
#include <unordered_map>

#include "platform/desktop/ui/UiAtlasPacker.h"

class UiSpriteCache {
public:
    static constexpr int kMaxSide = 1024;

    struct Sprite {
        int x = 0, y = 0, w = 0, h = 0;  // in the atlas
    };

    explicit UiSpriteCache(UiAtlasPacker& packer) : packer_(packer) {}

    // Null when there is no such picture (or it cannot be read, said once in an error line).
    const Sprite* find(const std::string& name);
    // The atlas started over: what was placed is loaded again when next drawn.
    void forget() { sprites_.clear(); }
    static bool validName(const std::string& name);

private:
    struct Entry {
        bool found = false;
        Sprite sprite;
    };
    Entry load(const std::string& name);
    // A name with no picture on disk may have one painted (UiSpriteArt).
    Entry paintArt(const std::string& name);

    UiAtlasPacker& packer_;
    std::unordered_map<std::string, Entry> sprites_;
};
