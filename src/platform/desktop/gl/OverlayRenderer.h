#pragma once
// Draws a frame's UiDrawList over the 3D scene: its triangles in window pixels, uploaded once a
// frame, batch by batch in order, each with its texture (the atlas, a camera's target, or none for
// plain colour) and clip rectangle. The atlas is uploaded again only when its version changes. A
// batch naming a camera target that no camera drew is skipped. Needs a current GL 3.3 core context.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/desktop/gl/GlProgram.h"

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
    GlProgram program_, plainProgram_;
    int screenUniform_ = -1, plainScreenUniform_ = -1;
    unsigned vao_ = 0, vbo_ = 0, atlas_ = 0;
    std::size_t capacity_ = 0;
    std::uint64_t atlasVersion_ = 0;
    const void* atlasSource_ = nullptr;
    int drawCalls_ = 0;
};
