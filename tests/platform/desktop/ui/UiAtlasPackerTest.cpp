// The UI atlas: placements never overlap, the atlas grows keeping what it holds, and a full atlas
// says so and starts over with only its white block.
#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/ui/UiAtlasPacker.h"

TEST(UiAtlasPacker, PlacesWithoutOverlapGrowsKeepingPixelsAndStartsOverWhenFull) {
    UiAtlasPacker packer;
    const UiAtlas& atlas = packer.atlas();
    EXPECT_EQ(atlas.height, UiAtlasPacker::kStartHeight);
    EXPECT_EQ(atlas.rgba[3], 255);  // the white block

    struct Placed {
        int x, y, w, h;
    };
    std::vector<Placed> placed;
    std::vector<std::uint8_t> red(300 * 200 * 4, 0);
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    int x = 0, y = 0;
    ASSERT_TRUE(packer.place(300, 200, x, y));
    packer.write(x, y, 300, 200, red.data(), 300 * 4);
    placed.push_back({x, y, 300, 200});
    std::uint64_t generation = packer.generation();
    // Fill it up with blocks of mixed sizes until it is full.
    for (int i = 0; packer.place(90 + (i % 5) * 40, 60 + (i % 3) * 50, x, y); ++i)
        placed.push_back({x, y, 90 + (i % 5) * 40, 60 + (i % 3) * 50});
    EXPECT_TRUE(packer.overflowed());
    EXPECT_EQ(atlas.height, UiAtlasPacker::kMaxHeight);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& a = placed[i];
        EXPECT_GE(a.x, 0);
        EXPECT_LE(a.x + a.w, atlas.width);
        EXPECT_LE(a.y + a.h, atlas.height);
        EXPECT_FALSE(a.x < UiAtlasPacker::kWhite && a.y < UiAtlasPacker::kWhite) << "on the white block";
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const Placed& b = placed[j];
            bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            ASSERT_TRUE(apart) << i << " overlaps " << j;
        }
    }
    // Growing kept the first block's pixels.
    std::size_t texel = (static_cast<std::size_t>(placed[0].y + 100) * atlas.width + placed[0].x + 150) * 4;
    EXPECT_EQ(atlas.rgba[texel], 255);
    EXPECT_EQ(atlas.rgba[texel + 3], 255);

    packer.reset();
    EXPECT_FALSE(packer.overflowed());
    EXPECT_GT(packer.generation(), generation);
    EXPECT_EQ(atlas.height, UiAtlasPacker::kStartHeight);
    EXPECT_EQ(atlas.rgba[3], 255);
    EXPECT_EQ(atlas.rgba[(10 * atlas.width + 10) * 4 + 3], 0);
    EXPECT_FALSE(packer.place(UiAtlasPacker::kWidth + 1, 10, x, y));
}
