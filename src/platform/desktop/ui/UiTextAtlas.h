#pragma once
// Glyphs of the UI's font, rasterised by SDL2_ttf into the UI atlas the first time a code point is
// drawn at a pixel size, then kept: a steady HUD rasterises nothing. Sizes are whole window pixels, so
// text scaled with the window is drawn sharp at its real size rather than stretched.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/desktop/ui/UiAtlasPacker.h"

typedef struct _TTF_Font TTF_Font;

class UiTextAtlas {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr int kMinPixels = 4;
    static constexpr int kMaxPixels = 256;

    struct Glyph {
        int x = 0, y = 0, w = 0, h = 0;  // the ink in the atlas; w = 0 for blanks (a space)
        int offsetX = 0, offsetY = 0;    // the ink's top-left from the pen on the line's top
        int advance = 0;
    };
    struct Metrics {
        int ascent = 0;
        int height = 0;    // ascent to descent
        int lineSkip = 0;  // from one line's top to the next
    };

    UiTextAtlas(UiAtlasPacker& packer, std::string fontPath = kDefaultFont);
    ~UiTextAtlas();
    UiTextAtlas(const UiTextAtlas&) = delete;
    UiTextAtlas& operator=(const UiTextAtlas&) = delete;

    // False (after one error line) when the font could not be opened: text is then not drawn.
    bool ready() const { return font_ != nullptr; }
    // Clamped to the sizes the atlas takes.
    static int pixelSize(float pixels);
    const Metrics& metrics(int pixelSize);
    // The glyph, rasterised on first use; a code point the font lacks draws as '?'. Null when the
    // atlas is full (the caller rebuilds on a fresh one).
    const Glyph* glyph(int pixelSize, char32_t codePoint);
    int kerning(int pixelSize, char32_t left, char32_t right);
    // The atlas started over: every placement is gone.
    void forget();

private:
    bool useSize(int pixelSize);
    static std::uint64_t key(int pixelSize, char32_t a, char32_t b = 0) {
        return (static_cast<std::uint64_t>(pixelSize) << 42) | (static_cast<std::uint64_t>(a) << 21) | b;
    }

    UiAtlasPacker& packer_;
    TTF_Font* font_ = nullptr;
    int size_ = 0;  // the size the font is set to
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::unordered_map<int, Metrics> metrics_;
    std::unordered_map<std::uint64_t, int> kerning_;
};
