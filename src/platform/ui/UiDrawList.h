#pragma once
// What the window draws of the UI in one frame: triangles in window pixels (origin top-left, y down),
// each vertex with a texture coordinate and a colour (one colour a triangle: it is drawn with its
// last vertex's), in batches that share one texture and one clip rectangle. The UI side fills it from the canvases after the frame; the renderer only uploads and
// draws it, in order, over the 3D scene.
#include <cstdint>
#include <vector>

struct UiVertex {
    float x = 0, y = 0;                // window pixels
    float u = 0, v = 0;                // texture coordinates, 0..1
    float r = 1, g = 1, b = 1, a = 1;  // multiplied with the texel
};

// An RGBA8 texture shared by every batch that names texture 0: glyphs and sprites, with one opaque
// white texel at (0, 0) for plain colour. `version` grows whenever the pixels change, so the renderer
// re-uploads only then.
struct UiAtlas {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, rows top to bottom
    std::uint64_t version = 0;
};

struct UiBatch {
    std::uint32_t first = 0;  // first vertex
    std::uint32_t count = 0;  // vertices (a multiple of 3)
    // 0: the atlas; N > 0: the colour target of the camera whose `targetTexture` name has the id N
    // (Camera::targetId): the minimap, shown by an image naming that target; kPlainColour: no
    // texture, the vertices' colour alone.
    int texture = 0;
    // Plain quads are most of the UI's pixels, and a software renderer spends much of a textured
    // pixel fetching the texel, so they say they need none.
    static constexpr int kPlainColour = -1;
    // Window pixels; a zero width means no clipping.
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
    const UiAtlas* atlas = nullptr;
    // What the 3D scene under the UI is to be multiplied by. A black backdrop over the whole window
    // (a panel's dim) is not drawn as a quad: it darkens the scene by this and what the UI drew
    // before it by the same, which gives the very same picture without blending every pixel again.
    float shade = 1;

    // Keeps the capacity, so a steady UI allocates nothing frame to frame.
    void clear() {
        vertices.clear();
        batches.clear();
        shade = 1;
    }
};
