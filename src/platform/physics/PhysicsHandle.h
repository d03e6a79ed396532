#pragma once
// Names an entry of the physics world's tables: a slot index and the generation the slot was handed
// out with. Generations come from one counter for the whole run, so a handle kept past its entry
// (freed, or made by a world since replaced) never names another entry: it reads as none.
#include <cstdint>

struct PhysicsHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names an entry
};
