#pragma once
// Copies an object tree (a template or any live tree) off-line: names, tags, layers, active flags,
// local poses, components with their fields, and references into the tree pointed at the copy's
// own parts. The copy is not in any scene yet; Engine::instantiate places it and wakes it.
#include <memory>
#include <vector>

#include "platform/core/SceneObject.h"

class TreeCopy {
public:
    struct Result {
        std::unique_ptr<SceneObject> root;
        // Every component copied, in tree order: told their fields are in once the copy is placed.
        std::vector<Component*> components;
    };

    static Result copy(const SceneObject& original);
};
