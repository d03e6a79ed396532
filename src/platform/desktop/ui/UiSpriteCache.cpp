/*
 * Turns a sprite name into a rectangle of the shared UI atlas and remembers the answer, found or
 * not. find() looks in the map and calls load() on a miss; load() searches the asset roots in
 * order for a BMP and falls back to paintArt() when none has one. Both ways place the picture with
 * the packer first and then write its pixels there. After the atlas is started over, forget() must
 * be called, or old rectangles would still be handed out.
 */
#include "platform/desktop/ui/UiSpriteCache.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/desktop/ui/UiSpriteArt.h"
#include "platform/scene/AssetFile.h"
#include "platform/scene/SceneManager.h"

bool UiSpriteCache::validName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

const UiSpriteCache::Sprite* UiSpriteCache::find(const std::string& name) {
    auto it = sprites_.find(name);
    // A failure is stored too, so its error line and disk search are not repeated until forget().
    // Inserting more sprites does not move the entries, so returned pointers last until then.
    if (it == sprites_.end()) it = sprites_.emplace(name, load(name)).first;
    return it->second.found ? &it->second.sprite : nullptr;
}

UiSpriteCache::Entry UiSpriteCache::load(const std::string& name) {
    if (!validName(name)) {
        Log::errorf("ui sprite '{}': not a sprite name (letters, digits, '_' and '-'); drawn as its colour", name);
        return {};
    }
    // The first root that has the file decides. If that file cannot be read or is too large,
    // neither later roots nor the painted art are tried.
    for (const auto& root : SceneManager::assetRoots()) {
        std::filesystem::path file = root / "ui" / (name + ".bmp");
        Result<bool> found = AssetFile::isFile(file);
        if (!found) {
            Log::errorf("ui sprite '{}': {}; drawn as its colour", name, found.why());
            return {};
        }
        if (!*found) continue;
        SDL_Surface* loaded = SDL_LoadBMP(file.string().c_str());
        SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        // The converted surface is a separate copy, and SDL_FreeSurface accepts null, so this one
        // call serves both outcomes.
        SDL_FreeSurface(loaded);
        if (!rgba) {
            Log::errorf("ui sprite '{}': cannot read {} ({}); drawn as its colour", name, file.string(),
                        SDL_GetError());
            return {};
        }
        Entry e;
        if (rgba->w > kMaxSide || rgba->h > kMaxSide) {
            Log::errorf("ui sprite '{}': {} x {} is larger than {} x {}; drawn as its colour", name, rgba->w, rgba->h,
                        kMaxSide, kMaxSide);
        } else if (packer_.place(rgba->w, rgba->h, e.sprite.x, e.sprite.y)) {
            // The surface's own pitch is passed because its rows may be padded beyond w * 4 bytes.
            packer_.write(e.sprite.x, e.sprite.y, rgba->w, rgba->h, static_cast<const std::uint8_t*>(rgba->pixels),
                          rgba->pitch);
            e.sprite.w = rgba->w;
            e.sprite.h = rgba->h;
            e.found = true;
        }
        SDL_FreeSurface(rgba);
        return e;
    }
    return paintArt(name);
}

UiSpriteCache::Entry UiSpriteCache::paintArt(const std::string& name) {
    UiSpriteArt::Picture art;
    Entry e;
    // Painting has to come first, since the packer needs the size that paint() sets.
    if (!UiSpriteArt::paint(name, art) || !packer_.place(art.width, art.height, e.sprite.x, e.sprite.y)) return {};
    packer_.write(e.sprite.x, e.sprite.y, art.width, art.height, art.rgba.data(), art.width * 4);
    e.sprite.w = art.width;
    e.sprite.h = art.height;
    e.found = true;
    return e;
}
