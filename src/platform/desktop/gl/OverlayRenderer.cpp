/*
 * Draws the UI's list of coloured triangles over the finished picture, in pixel coordinates.
 * init() makes two programs that share a vertex shader and one vertex array; draw() refreshes the
 * atlas if needed, uploads all vertices at once and goes through the batches in order, changing
 * program, texture and clip as each asks. The samplers keep their default of unit 0, so that unit
 * must be active when draw() runs.
 */
#include "platform/desktop/gl/OverlayRenderer.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/desktop/gl/SceneRenderer.h"
#include "platform/ui/UiDrawList.h"

namespace {
// Turns pixels counted from the top left into GL's -1 to 1 with y upwards: on an 800 by 600
// screen, (200, 150) becomes (-0.5, 0.5).
const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
// Every triangle of the UI has one colour: flat, so a software renderer interpolates nothing for it.
flat out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kFs = R"(#version 330 core
in vec2 vUv;
flat in vec4 vColour;
uniform sampler2D uAtlas;
out vec4 fragColour;
void main() { fragColour = texture(uAtlas, vUv) * vColour; }
)";

// For batches without a texture: the same vertex layout, but no texture read for each pixel.
const char* kPlainFs = R"(#version 330 core
flat in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";
}  // namespace

OverlayRenderer::~OverlayRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (atlas_) glDeleteTextures(1, &atlas_);
}

bool OverlayRenderer::init(std::string& error) {
    // Both programs take the same attribute locations from kVs, so the one vertex array serves
    // either.
    if (!program_.build(kVs, kFs, error) || !plainProgram_.build(kVs, kPlainFs, error)) return false;
    screenUniform_ = program_.uniform("uScreen");
    plainScreenUniform_ = plainProgram_.uniform("uScreen");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, r)));
    glBindVertexArray(0);

    // Until the UI hands over its atlas, texture 0 is one white texel: plain colours still draw.
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    const unsigned char white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter needs mipmaps, and none are made here; without this the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void OverlayRenderer::draw(const UiDrawList& list, int width, int height) {
    drawCalls_ = 0;
    if (list.vertices.empty() || list.batches.empty() || width <= 0 || height <= 0) return;
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Uploads only when the atlas is another object or has a new version, and only if its pixels
    // fill its size: 256 by 256 needs 262144 bytes. Otherwise the texture stays as it was.
    if (const UiAtlas* atlas = list.atlas;
        atlas && atlas->width > 0 && atlas->height > 0 &&
        atlas->rgba.size() >= static_cast<std::size_t>(atlas->width) * atlas->height * 4 &&
        (atlas->version != atlasVersion_ || atlas != atlasSource_)) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas->width, atlas->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     atlas->rgba.data());
        atlasVersion_ = atlas->version;
        atlasSource_ = atlas;
    }

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t count = list.vertices.size();
    // Half as much again, so a slowly growing UI does not change the store's size each frame: 1000
    // vertices reserve 1500.
    if (count > capacity_) capacity_ = count + count / 2;
    // A fresh store each frame (the old one is the driver's to drop), then one upload of it all.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(UiVertex)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(UiVertex)), list.vertices.data());

    // Uniforms belong to their program, so each gets the size. The plain program is left in use,
    // which is what `program` starts from.
    glUseProgram(program_.id());
    glUniform2f(screenUniform_, static_cast<float>(width), static_cast<float>(height));
    glUseProgram(plainProgram_.id());
    glUniform2f(plainScreenUniform_, static_cast<float>(width), static_cast<float>(height));
    unsigned program = plainProgram_.id();
    unsigned bound = atlas_;
    // Without a depth test the batches cover one another in list order, later ones on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const UiBatch& b : list.batches) {
        // A batch that reaches past the uploaded vertices is left out; the others still draw.
        if (b.count == 0 || b.first + b.count > count) continue;
        // A plain batch leaves the bound texture alone, so the next textured one may find its own
        // still bound.
        const bool plain = b.texture == UiBatch::kPlainColour;
        if (!plain) {
            // A camera's target (the minimap) is drawn once that camera has drawn into it.
            const unsigned texture = b.texture == 0 ? atlas_ : SceneRenderer::targetTexture(b.texture);
            if (texture == 0) continue;
            if (texture != bound) glBindTexture(GL_TEXTURE_2D, bound = texture);
        }
        if (const unsigned want = plain ? plainProgram_.id() : program_.id(); want != program)
            glUseProgram(program = want);
        // A clip width of 0 or less means no clipping. On a surface 600 high, a clip at y 10 that
        // is 50 high starts at 600 - 60 = 540 for GL.
        if (b.clipW > 0) {
            glEnable(GL_SCISSOR_TEST);
            // Clip rectangles are top-down, GL's scissor bottom-up.
            glScissor(b.clipX, height - (b.clipY + b.clipH), b.clipW, b.clipH);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++drawCalls_;
    }
    // Scissor and blending go off and the depth test comes back on for whatever draws next; face
    // culling stays off.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glBindVertexArray(0);
}
