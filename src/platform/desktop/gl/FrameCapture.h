#pragma once
// Reads what the current frame buffer shows (before it is swapped) and writes it as a PNG: for
// screenshots, the README's pictures, bug reports and the window's tests.
#include <cstdint>
#include <string>
#include <vector>

class FrameCapture {
public:
    // RGBA8 pixels, rows from the top of the picture down.
    static void read(int width, int height, std::vector<std::uint8_t>& rgba);
    // Whole or not at all (AtomicFile); false with `error` saying why.
    static bool writePng(const std::string& path, int width, int height, std::string& error);
};
