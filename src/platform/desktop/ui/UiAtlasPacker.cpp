/*
 * Packs rectangles left to right on shelves in an RGBA image of fixed width, whose height doubles
 * when a rectangle needs more room. `place` hands out a corner, and `write` relies on that corner
 * and size to copy pixels in. Growth, writes and resets all raise the atlas version; only a reset
 * raises the generation, since it alone drops placements.
 */
#include "platform/desktop/ui/UiAtlasPacker.h"

#include <algorithm>
#include <cstring>

UiAtlasPacker::UiAtlasPacker() { reset(); }

void UiAtlasPacker::reset() {
    atlas_.width = kWidth;
    atlas_.height = 0;
    atlas_.rgba.clear();
    grow(kStartHeight);
    for (int y = 0; y < kWhite; ++y)
        std::fill_n(atlas_.rgba.begin() + static_cast<std::ptrdiff_t>(y) * kWidth * 4, kWhite * 4, std::uint8_t{255});
    shelfX_ = kWhite + 1;
    shelfY_ = 0;
    shelfHeight_ = kWhite;
    overflowed_ = false;
    ++generation_;
    ++atlas_.version;
}

void UiAtlasPacker::grow(int height) {
    // Rows run top to bottom at a fixed width, so growing only appends rows: what is placed stays.
    atlas_.rgba.resize(static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(height) * 4, 0);
    atlas_.height = height;
    ++atlas_.version;
}

bool UiAtlasPacker::place(int w, int h, int& x, int& y) {
    if (w <= 0 || h <= 0 || w > kWidth) {
        if (w > kWidth) overflowed_ = true;
        return false;
    }
    // A shelf that is left is not filled again. With shelfX_ at 1000, a width of 30 would reach
    // 1030, so it goes to x 0, one pixel below the old shelf's tallest rectangle.
    if (shelfX_ + w > kWidth) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    int bottom = shelfY_ + std::max(shelfHeight_, h);
    if (bottom > atlas_.height) {
        int height = atlas_.height;
        while (height < bottom && height < kMaxHeight) height *= 2;
        if (bottom > height) {
            overflowed_ = true;
            return false;
        }
        grow(height);
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

void UiAtlasPacker::write(int x, int y, int w, int h, const std::uint8_t* rgba, int pitch) {
    for (int row = 0; row < h; ++row) {
        std::uint8_t* to = atlas_.rgba.data() + (static_cast<std::size_t>(y + row) * kWidth + x) * 4;
        std::memcpy(to, rgba + static_cast<std::ptrdiff_t>(row) * pitch, static_cast<std::size_t>(w) * 4);
    }
    ++atlas_.version;
}
