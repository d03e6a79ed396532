// The UI pass over the 3D scene: a hand-made draw list in window pixels, its atlas uploaded when
// its version moves, clip rectangles kept, plain colour drawn without a texture, camera-target
// batches left out until a camera has drawn them.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DisplayRequired.h"
#include "PinLoadedLibraries.h"

#include "platform/desktop/gl/FrameCapture.h"
#include "platform/desktop/gl/OverlayRenderer.h"
#include "platform/desktop/window/SdlWindow.h"
#include "platform/ui/UiDrawList.h"

namespace {
class OverlayRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        WindowSettings s;
        s.width = 320;
        s.height = 240;
        s.vsync = false;
        if (!window.open(s, why)) {
            if (displayRequired()) FAIL() << why;
            GTEST_SKIP() << why;
        }
        pinLoadedLibraries();
        ASSERT_TRUE(ui.init(why)) << why;
        window.drawableSize(w, h);
    }
    // One rectangle of two triangles, in window pixels, with the texel at (u, v).
    void rect(float x0, float y0, float x1, float y1, float u, float v, float r, float g, float b) {
        for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}})
            list.vertices.push_back({x, y, u, v, r, g, b, 1});
    }
    std::vector<std::uint8_t> drawn() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ui.draw(list, w, h);
        std::vector<std::uint8_t> px;
        FrameCapture::read(w, h, px);
        return px;
    }
    const std::uint8_t* at(const std::vector<std::uint8_t>& px, int x, int y) const {
        return &px[(static_cast<std::size_t>(y) * w + x) * 4];
    }

    SdlWindow window;
    OverlayRenderer ui;
    UiDrawList list;
    int w = 0, h = 0;
};
}  // namespace

TEST_F(OverlayRendererTest, DrawsBatchesInWindowPixelsWithTheirClipAndAtlas) {
    // A 2 x 1 atlas: white (for plain colour) and green.
    UiAtlas atlas{2, 1, {255, 255, 255, 255, 0, 255, 0, 255}, 1};
    list.atlas = &atlas;
    rect(0, 0, 100, 100, 0.25f, 0.5f, 1, 0, 0);      // red, top-left
    rect(200, 0, 300, 100, 0.75f, 0.5f, 1, 1, 1);    // the green texel
    rect(0, 140, 200, 240, 0.25f, 0.5f, 0, 0, 1);    // blue, clipped to its left half
    rect(220, 140, 300, 240, 0.25f, 0.5f, 1, 1, 0);  // a camera target: not drawn yet
    list.batches = {{0, 12, 0, 0, 0, 0, 0}, {12, 6, 0, 0, 140, 100, 100}, {18, 6, 1, 0, 0, 0, 0}};
    std::vector<std::uint8_t> px = drawn();
    EXPECT_EQ(ui.uploadedAtlasVersion(), 1u);
    EXPECT_EQ(ui.drawCalls(), 2);

    const std::uint8_t* red = at(px, 50, 50);
    EXPECT_GT(red[0], 240);
    EXPECT_LT(red[1], 15);
    const std::uint8_t* green = at(px, 250, 50);
    EXPECT_LT(green[0], 15);
    EXPECT_GT(green[1], 240);
    EXPECT_GT(at(px, 50, 190)[2], 240) << "inside the clip";
    EXPECT_LT(at(px, 150, 190)[2], 15) << "outside the clip";
    EXPECT_LT(at(px, 260, 190)[0], 15) << "a camera target no camera drew is skipped";
    EXPECT_LT(at(px, 150, 120)[0], 15) << "nothing drawn between";

    // New pixels under a new version are uploaded; the same version is not sent again.
    atlas.rgba = {255, 255, 255, 255, 255, 0, 255, 255};
    atlas.version = 2;
    px = drawn();
    EXPECT_EQ(ui.uploadedAtlasVersion(), 2u);
    EXPECT_GT(at(px, 250, 50)[0], 240) << "the magenta texel";
    EXPECT_LT(at(px, 250, 50)[1], 15);
}

TEST_F(OverlayRendererTest, PlainColourIsDrawnWithoutSamplingTheAtlas) {
    // The atlas is all green here: a plain batch sampling it would come out black.
    UiAtlas atlas{1, 1, {0, 255, 0, 255}, 1};
    list.atlas = &atlas;
    rect(0, 0, 100, 100, 0.5f, 0.5f, 1, 0, 0);
    rect(200, 0, 300, 100, 0.5f, 0.5f, 1, 1, 1);
    list.batches = {{0, 6, UiBatch::kPlainColour, 0, 0, 0, 0}, {6, 6, 0, 0, 0, 0, 0}};
    std::vector<std::uint8_t> px = drawn();
    EXPECT_EQ(ui.drawCalls(), 2);
    EXPECT_GT(at(px, 50, 50)[0], 240);
    EXPECT_LT(at(px, 50, 50)[1], 15) << "plain red, not red times the atlas";
    EXPECT_GT(at(px, 250, 50)[1], 240) << "the textured batch after it still samples the atlas";
    EXPECT_LT(at(px, 250, 50)[0], 15);
}
