/*
 * Puts one chosen design on all the stickers of a car, taking the material from matList by index.
 */
#include "hud/Stickers.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/media/MeshRenderer.h"

void Stickers::StickersTexturesChange(int index) {
    // With 4 designs, 0 to 3 pass; an empty list rejects every index. A rejected call leaves the
    // present design on.
    if (index < 0 || static_cast<std::size_t>(index) >= matList.size()) {
        Log::errorf("Stickers: design {} is not among the {} designs", index, matList.size());
        return;
    }
    for (const Ref<MeshRenderer>& sticker : stickersList) {
        // Unset entries are passed over, and the remaining stickers still change.
        if (!sticker) continue;
        // The renderer on the sticker's object, its own material: other cars keep their designs.
        if (Ref<MeshRenderer> renderer = sticker->object().getComponent<MeshRenderer>())
            renderer->setMaterial(matList[index]);
    }
}

REGISTER_CLASS(Stickers, Behaviour) {
    c.field("stickersList", &Stickers::stickersList);
    c.field("matList", &Stickers::matList);
    c.handler("StickersTexturesChange", &Stickers::StickersTexturesChange);
}
