#pragma once
// The UI's one texture (texture 0 of a draw list): a block of opaque white for plain colour, then
// glyphs and sprites packed in shelves. It grows downward as they arrive, up to a limit; past that a
// placement fails and says so, and the caches start over on a fresh atlas (a window resized through
// many text sizes, say).
#include <cstdint>

#include "platform/ui/UiDrawList.h"

class UiAtlasPacker {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kStartHeight = 256;
    static constexpr int kMaxHeight = 4096;
    static constexpr int kWhite = 4;  // the white block's side, in the top-left corner

    UiAtlasPacker();

    const UiAtlas& atlas() const { return atlas_; }
    // The white block's middle, in atlas pixels.
    static constexpr float kWhiteX = kWhite / 2.0f, kWhiteY = kWhite / 2.0f;

    // Reserves w x h pixels (kept a pixel apart from their neighbours); false, and `overflowed()`
    // until the next reset, when even the largest atlas has no room.
    bool place(int w, int h, int& x, int& y);
    // Copies rows of RGBA pixels (`pitch` bytes apart) into a placed rectangle.
    void write(int x, int y, int w, int h, const std::uint8_t* rgba, int pitch);
    bool overflowed() const { return overflowed_; }
    // Empty but for the white block, at the starting size.
    void reset();
    // Grows with every reset, so caches of placements know theirs are gone.
    std::uint64_t generation() const { return generation_; }

private:
    void grow(int height);

    UiAtlas atlas_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool overflowed_ = false;
    std::uint64_t generation_ = 0;
};
