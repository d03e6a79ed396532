#include "platform/core/TreeCopy.h"

#include <unordered_map>
#include <utility>

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace {
struct CopyMaps {
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<const SceneObject*, SceneObject*>> objects;
    std::vector<std::pair<const Component*, Component*>> components;
};

std::unique_ptr<SceneObject> cloneTree(const SceneObject& src, CopyMaps& maps) {
    auto dst = std::make_unique<SceneObject>(src.name);
    dst->tag = src.tag;
    dst->layer = src.layer;
    dst->setActive(src.activeSelf());
    dst->setLocalPosition(src.localPosition());
    dst->setLocalRotation(src.localRotation());
    dst->setLocalScale(src.localScale());
    maps.map[&src] = dst.get();
    maps.objects.emplace_back(&src, dst.get());
    // Fields are copied once the whole tree stands (see copy): some read the object they are on.
    for (const auto& c : src.components()) {
        if (c->isDestroyed()) continue;
        const ClassInfo& info = c->classInfo();
        if (!info.create) {
            Log::errorf("cannot copy component {} of '{}'", info.name, src.name);
            continue;
        }
        Component& copy = dst->attach(info.create());
        if (c->isBehaviour())
            static_cast<Behaviour&>(copy).setEnabled(static_cast<const Behaviour*>(c.get())->enabled());
        maps.map[c.get()] = &copy;
        maps.components.emplace_back(c.get(), &copy);
    }
    for (const auto& ch : src.children()) dst->adoptChild(cloneTree(*ch, maps));
    return dst;
}

// References into the copied tree point at the copy's own parts.
void remap(Value& v, const CopyMaps& maps) {
    if (v.kind == ValueKind::Object && v.object) {
        auto it = maps.map.find(v.object.get());
        if (it != maps.map.end()) v.object = Ref<SceneObject>(static_cast<SceneObject*>(it->second));
    } else if (v.kind == ValueKind::Component && v.component) {
        auto it = maps.map.find(v.component.get());
        if (it != maps.map.end()) v.component = Ref<Component>(static_cast<Component*>(it->second));
    } else if (v.kind == ValueKind::List || v.kind == ValueKind::Record) {
        for (Value& x : v.list) remap(x, maps);
    }
}
}  // namespace

TreeCopy::Result TreeCopy::copy(const SceneObject& original) {
    CopyMaps maps;
    Result out;
    out.root = cloneTree(original, maps);
    for (auto& [src, dst] : maps.components)
        for (const FieldInfo* f : dst->classInfo().allFields()) {
            Value v = f->get(src);
            remap(v, maps);
            (void)f->set(dst, v);  // read from a field of the same class, so it fits
        }
    // A field derived from the pose (a rectangle's anchored position) may have moved its object while
    // the copy had no parent yet; the original's local poses are what the copy keeps.
    for (auto& [src, dst] : maps.objects) {
        dst->setLocalPosition(src->localPosition());
        dst->setLocalRotation(src->localRotation());
        dst->setLocalScale(src->localScale());
    }
    out.components.reserve(maps.components.size());
    for (auto& [src, dst] : maps.components) out.components.push_back(dst);
    return out;
}
