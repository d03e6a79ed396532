#pragma once
// Plain pictures for the HUD's sprites that have no file under ui/: pedals, steering arrows, the
// round icon buttons, the tachometer and its needle, the crash and time-up banners. Each is painted
// at start from a few shapes (white glyphs on a dark disc, so an image's colour still tints it),
// never loaded or copied from anywhere. A picture in ui/NAME.bmp under an asset root wins.
#include <cstdint>
#include <string_view>
#include <vector>

class UiSpriteArt {
public:
    struct Picture {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;  // rows top first, 4 bytes a pixel, straight alpha
    };

    // False for a name it has no picture for.
    static bool paint(std::string_view name, Picture& out);
};
