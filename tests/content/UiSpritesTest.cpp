// The small UI pictures laid over other faces (the lock on a swatch or thumbnail, the tick on a
// collected day or a chosen colour, the switches on the options panel) let what is under them show
// round their shape: see-through outside it, solid within.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {
std::uint8_t alphaAt(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    return row[x * 4 + 3];
}
}  // namespace

TEST(UiSprites, OverlaidPicturesAreSeeThroughRoundTheirShape) {
    for (const char* name : {"lock", "tick", "toggle_on", "toggle_off"}) {
        SCOPED_TRACE(name);
        const std::string file =
            (std::filesystem::path(CURBSIDE_SOURCE_DIR) / "assets" / "ui" / (std::string(name) + ".bmp")).string();
        SDL_Surface* loaded = SDL_LoadBMP(file.c_str());
        ASSERT_TRUE(loaded) << SDL_GetError();
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_TRUE(rgba);
        const int w = rgba->w, h = rgba->h;
        for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
            EXPECT_EQ(alphaAt(rgba, x, y), 0) << "corner " << x << "," << y;
        EXPECT_EQ(alphaAt(rgba, w / 2, h * 3 / 4), 255) << "its middle";
        SDL_FreeSurface(rgba);
    }
}
