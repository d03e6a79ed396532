#pragma once
// Every live component of one type, kept as they are made and dropped as they go, so whoever needs
// them all each frame (the renderer's meshes, lights and cameras) reads a list instead of walking the
// scene. A component holds one as a member (`ComponentList<Camera> listed_{this};`). The list's order
// is not the scene's: a component that goes takes the last one's place. It holds components that are
// not (or no longer) in a scene too: check attached(), isDestroyed() and the object's activity.
#include <cstddef>
#include <vector>

template <class T>
class ComponentList {
public:
    explicit ComponentList(T* owner) : owner_(owner), index_(entries().size()) { entries().push_back(this); }
    ~ComponentList() {
        std::vector<ComponentList*>& list = entries();
        ComponentList* last = list.back();
        list[index_] = last;
        last->index_ = index_;
        list.pop_back();
    }
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;

    static std::size_t count() { return entries().size(); }
    static T* at(std::size_t i) { return entries()[i]->owner_; }

private:
    // Never freed: components may outlive any static that would hold the list at exit.
    static std::vector<ComponentList*>& entries() {
        static auto* list = new std::vector<ComponentList*>();
        return *list;
    }
    T* owner_;
    std::size_t index_;
};
