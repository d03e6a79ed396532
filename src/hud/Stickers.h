#pragma once
// Switches the decal design of one car: every sticker surface takes the chosen design.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/media/Material.h"

class MeshRenderer;

class Stickers : public Behaviour {
public:
    // Set in the scene.
    std::vector<Ref<MeshRenderer>> stickersList;
    std::vector<Material> matList;  // one per design

    void StickersTexturesChange(int index);
};
