/*
 * Hands each Object a slot and generation on construction and takes the slot back on destruction,
 * so stale handles fail lookup; freed slots are reused, last freed first.
 */
#include "platform/core/Object.h"

HandleTable::Table& HandleTable::table() {
    static Table t;
    return t;
}

void HandleTable::acquire(Object* o, std::uint32_t& index, std::uint32_t& gen) {
    Table& t = table();
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.objects.size());
        t.objects.push_back(nullptr);
        t.gens.push_back(0);
    }
    // A slot's first object gets generation 1, release makes it 2, and the next object gets 3.
    // Zero is skipped on wraparound.
    gen = ++t.gens[index];
    if (gen == 0) gen = ++t.gens[index];
    t.objects[index] = o;
    ++t.live;
}

void HandleTable::release(std::uint32_t index) {
    Table& t = table();
    if (index >= t.objects.size() || !t.objects[index]) return;
    t.objects[index] = nullptr;
    ++t.gens[index];
    t.freeList.push_back(index);
    --t.live;
}

std::size_t HandleTable::liveCount() { return table().live; }

Object::Object() { HandleTable::acquire(this, index_, gen_); }

Object::~Object() { releaseHandle(); }

void Object::releaseHandle() {
    // The slot may already belong to a newer object, so a second release from the destructor must
    // do nothing.
    if (destroyed_) return;
    destroyed_ = true;
    HandleTable::release(index_);
}
