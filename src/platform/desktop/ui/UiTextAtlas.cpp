/*
 * Rasterises glyphs with SDL_ttf into the shared atlas and caches them, along with line metrics
 * and kerning, by pixel size. One font handle serves every size, so the lookups call useSize()
 * before asking the font anything on a cache miss. Without a font the object still works: glyph()
 * gives null, kerning() 0 and metrics() zeros.
 */
#include "platform/desktop/ui/UiTextAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

UiTextAtlas::UiTextAtlas(UiAtlasPacker& packer, std::string fontPath) : packer_(packer) {
    if (TTF_Init() != 0) {
        Log::errorf("ui text: SDL_ttf did not start ({}); text is not drawn", TTF_GetError());
        return;
    }
    font_ = TTF_OpenFont(fontPath.c_str(), 24);
    if (!font_) {
        Log::errorf("ui text: cannot open the font {} ({}); text is not drawn (install fonts-dejavu-core)", fontPath,
                    TTF_GetError());
        // Undoes TTF_Init here, because the destructor returns early when font_ is null.
        TTF_Quit();
        return;
    }
    size_ = 24;
    TTF_SetFontKerning(font_, 1);
}

UiTextAtlas::~UiTextAtlas() {
    if (!font_) return;
    TTF_CloseFont(font_);
    TTF_Quit();
}

int UiTextAtlas::pixelSize(float pixels) {
    // Written as a negated test so that NaN also ends up at the minimum. In range, sizes round to
    // the nearest: 17.6 becomes 18.
    if (!(pixels > kMinPixels)) return kMinPixels;
    return std::min(kMaxPixels, static_cast<int>(std::lround(pixels)));
}

bool UiTextAtlas::useSize(int pixelSize) {
    if (size_ == pixelSize) return true;
    if (TTF_SetFontSize(font_, pixelSize) != 0) return false;
    // Recorded only after success, so size_ keeps telling the font's real size when a change
    // fails.
    size_ = pixelSize;
    return true;
}

const UiTextAtlas::Metrics& UiTextAtlas::metrics(int pixelSize) {
    auto it = metrics_.find(pixelSize);
    if (it != metrics_.end()) return it->second;
    Metrics m;
    if (font_ && useSize(pixelSize)) {
        m.ascent = TTF_FontAscent(font_);
        m.height = TTF_FontHeight(font_);
        m.lineSkip = TTF_FontLineSkip(font_);
    }
    return metrics_.emplace(pixelSize, m).first->second;
}

int UiTextAtlas::kerning(int pixelSize, char32_t left, char32_t right) {
    if (!font_) return 0;
    // The size sits above two fields of 21 bits, enough for the highest code point, 0x10FFFF. Left
    // and right have their own fields, so "AV" and "VA" are kept apart.
    std::uint64_t k = key(pixelSize, left, right);
    auto it = kerning_.find(k);
    if (it != kerning_.end()) return it->second;
    int amount = useSize(pixelSize) ? TTF_GetFontKerningSizeGlyphs32(font_, left, right) : 0;
    kerning_.emplace(k, amount);
    return amount;
}

const UiTextAtlas::Glyph* UiTextAtlas::glyph(int pixelSize, char32_t codePoint) {
    if (!font_) return nullptr;
    std::uint64_t k = key(pixelSize, codePoint);
    auto it = glyphs_.find(k);
    if (it != glyphs_.end()) return &it->second;
    if (!useSize(pixelSize)) return nullptr;
    // The test for '?' itself ends the recursion when the font lacks that too. The fallback is
    // stored under the missing code point's key as a copy that shares the same atlas rectangle, so
    // the next lookup is a plain hit.
    if (codePoint != '?' && !TTF_GlyphIsProvided32(font_, codePoint)) {
        const Glyph* fallback = glyph(pixelSize, '?');
        if (!fallback) return nullptr;
        return &glyphs_.emplace(k, *fallback).first->second;
    }
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    TTF_GlyphMetrics32(font_, codePoint, &minx, &maxx, &miny, &maxy, &g.advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_, codePoint, SDL_Color{255, 255, 255, 255});
    SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(rendered);
    if (rgba) {
        // Keep only the ink: the rendered cell is a whole line high.
        int left = rgba->w, right = -1, top = rgba->h, bottom = -1;
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row =
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) {
                if (row[x * 4 + 3] == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        // right is still -1 when no pixel has any alpha. A space then takes no atlas room and is
        // cached with its advance and w = 0.
        if (right >= left) {
            // Both bounds are inclusive: ink in columns 2 to 9 is 8 wide.
            int w = right - left + 1, h = bottom - top + 1;
            int ax = 0, ay = 0;
            // Nothing is cached when the atlas is full, so the glyph is tried again on a later
            // call.
            if (!packer_.place(w, h, ax, ay)) {
                SDL_FreeSurface(rgba);
                return nullptr;
            }
            // Points at the ink's first pixel inside the full cell; the cell's pitch then steps
            // from row to row.
            const auto* ink = static_cast<const std::uint8_t*>(rgba->pixels) +
                              static_cast<std::ptrdiff_t>(top) * rgba->pitch + left * 4;
            packer_.write(ax, ay, w, h, ink, rgba->pitch);
            // The rendered cell starts at the glyph's left overhang (a 'j' reaches behind the pen).
            g = {ax, ay, w, h, std::min(0, minx) + left, top, g.advance};
        }
        SDL_FreeSurface(rgba);
    }
    // The pointer survives later insertions into the map, but not forget().
    return &glyphs_.emplace(k, g).first->second;
}

void UiTextAtlas::forget() {
    glyphs_.clear();
    // Metrics and kerning are the font's, not the atlas's: they stay.
}
