#pragma once
// Draws a frame's UiDrawList over the 3D scene: its triangles in window pixels, batch by batch in
// order, each with its texture and clip rectangle. The atlas is uploaded again only when its
// version changes. Batches naming a camera target (texture N > 0) are skipped until cameras render
// to textures. Needs a current GL 3.3 core context.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/render/GlProgram.h"

struct UiDrawList;

class OverlayRenderer {
public:
    OverlayRenderer() = default;
    ~OverlayRenderer();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    bool init(std::string& error);
    void draw(const UiDrawList& list, int width, int height);
    int drawCalls() const { return drawCalls_; }
    std::uint64_t uploadedAtlasVersion() const { return atlasVersion_; }

private:
    GlProgram program_;
    int screenUniform_ = -1;
    unsigned vao_ = 0, vbo_ = 0, atlas_ = 0;
    std::size_t capacity_ = 0;
    std::uint64_t atlasVersion_ = 0;
    const void* atlasSource_ = nullptr;
    int drawCalls_ = 0;
};
