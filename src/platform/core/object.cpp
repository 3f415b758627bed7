/*
 * Hands out handle slots and reuses released ones through a free list linked by index.
 */
#include "platform/core/object.hpp"

namespace jd {

// Slot 0 is a placeholder, so index 0 can mean "no slot" and "free list empty".
std::vector<HandleTable::Slot> HandleTable::slots_(1);
uint32_t HandleTable::freeHead_ = 0;
size_t HandleTable::live_ = 0;

uint32_t HandleTable::Allocate(Object* obj, uint32_t& genOut) {
    uint32_t idx;
    if (freeHead_) {
        idx = freeHead_;
        freeHead_ = slots_[idx].nextFree;
    } else {
        idx = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[idx].ptr = obj;
    genOut = slots_[idx].gen;
    ++live_;
    return idx;
}

void HandleTable::Release(uint32_t slot) {
    Slot& s = slots_[slot];
    s.ptr = nullptr;
    // Generation 0 is skipped on wrap-around.
    if (++s.gen == 0) s.gen = 1;
    s.nextFree = freeHead_;
    freeHead_ = slot;
    --live_;
}

size_t HandleTable::LiveCount() { return live_; }

}  // namespace jd
