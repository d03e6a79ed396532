#pragma once
// The base of everything a Ref can point at: scene objects and components. Each object owns a
// slot in a handle table (index + generation), so a stale reference is detectable, never dangling.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

class SceneObject;
class Component;
template <class T>
class Ref;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t handleIndex() const { return index_; }
    std::uint32_t handleGeneration() const { return gen_; }
    // Destroyed: every Ref to it reads empty; its memory lives until the end of the frame.
    bool isDestroyed() const { return destroyed_; }

    // Engine services reached from game code, named as the game thinks of them.
    // The scene's single behaviour (or component) of a class: the first enabled one on an active
    // object, in lookup order; a derived class matches its base.
    template <class T>
    static Ref<T> findSingle() {
        Component* c = findFirstComponent(&isA<T>);
        return Ref<T>(c ? dynamic_cast<T*>(c) : nullptr);
    }
    // Copies a template tree; the copy's callbacks run inside this call when it is active.
    static Ref<SceneObject> instantiate(const SceneObject& original, SceneObject* parent = nullptr,
                                        bool worldPositionStays = false);
    static Ref<SceneObject> instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                                        SceneObject* parent = nullptr);
    // Destroys at the end of this frame (delay 0) or after `delaySeconds` of game time.
    static void destroy(SceneObject& object, float delaySeconds = 0);
    static void destroyNow(SceneObject& object);
    // Keeps an object (its root) alive across scene loads.
    static void keepAcrossLoads(SceneObject& object);

protected:
    // Marks the slot free so every Ref reads empty from now on.
    void releaseHandle();

private:
    template <class T>
    static bool isA(const Component* c) {
        return dynamic_cast<const T*>(c) != nullptr;
    }
    static Component* findFirstComponent(bool (*match)(const Component*));

    friend class Engine;
    std::uint32_t index_ = 0;
    std::uint32_t gen_ = 0;
    bool destroyed_ = false;
};

// The table behind every Ref: slot index -> (object, generation).
class HandleTable {
public:
    static Object* lookup(std::uint32_t index, std::uint32_t gen) {
        auto& t = table();
        if (index >= t.objects.size() || t.gens[index] != gen) return nullptr;
        return t.objects[index];
    }
    static void acquire(Object* o, std::uint32_t& index, std::uint32_t& gen);
    static void release(std::uint32_t index);
    static std::size_t liveCount();

private:
    struct Table {
        std::vector<Object*> objects;
        std::vector<std::uint32_t> gens;
        std::vector<std::uint32_t> freeList;
        std::size_t live = 0;
    };
    static Table& table();
};
