#pragma once
// A weak reference to a scene object or component. It reads empty (`!ref`) once its target is
// destroyed; nothing else empties it.
#include <cstddef>
#include <type_traits>

#include "platform/core/Object.h"

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p && !p->isDestroyed()) {
            index_ = p->handleIndex();
            gen_ = p->handleGeneration();
        }
    }
    Ref(T& p) : Ref(&p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : index_(o.rawIndex()), gen_(o.rawGeneration()) {}

    T* get() const { return static_cast<T*>(HandleTable::lookup(index_, gen_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // Down-casts to a derived type; empty when the target is of another type.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    std::uint32_t rawIndex() const { return index_; }
    std::uint32_t rawGeneration() const { return gen_; }

private:
    std::uint32_t index_ = 0;
    std::uint32_t gen_ = 0;  // generation 0 never names a live object
};
