/*
 * Copies the frame buffer's pixels into memory, turns them the right way up and encodes them as a
 * PNG. writePng() refuses an empty size before it calls read(), which does not check its arguments
 * itself. A GL context must be current, and the pixels come from whichever frame buffer is bound
 * for reading.
 */
#include "platform/desktop/gl/FrameCapture.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "platform/core/AtomicFile.h"

void FrameCapture::read(int width, int height, std::vector<std::uint8_t>& rgba) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(row * static_cast<std::size_t>(height));
    // Rows follow one another without padding, as the flip below expects. The setting stays in the
    // context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL reads bottom-up; pictures are stored top-down.
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from both ends inwards; with 5 rows, 0 and 4 then 1 and 3 change places and row 2
    // stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + row * static_cast<std::size_t>(y);
        std::uint8_t* b = rgba.data() + row * static_cast<std::size_t>(height - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // Blending can leave any alpha in the frame buffer; the picture is made opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

bool FrameCapture::writePng(const std::string& path, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "nothing drawn to capture";
        return false;
    }
    std::vector<std::uint8_t> rgba;
    read(width, height, rgba);
    // Made in memory, then written whole or not at all: a full disk leaves no truncated picture.
    std::vector<std::uint8_t> png;
    // Called with each piece of the encoded file; `to` is the &png passed below.
    auto append = [](void* to, void* data, int size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        static_cast<std::vector<std::uint8_t>*>(to)->insert(static_cast<std::vector<std::uint8_t>*>(to)->end(), bytes,
                                                            bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = "cannot make the picture for " + path;
        return false;
    }
    if (Result<> written = AtomicFile::write(path, png.data(), png.size()); !written) {
        error = written.why();
        return false;
    }
    return true;
}
