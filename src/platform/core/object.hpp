#pragma once
// Every engine object (game objects and components) owns a handle slot. A Ref<T> names the slot and
// the generation it saw; once the object is destroyed the generation moves on and the Ref tests false.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace jd {

class Object;

class HandleTable {
public:
    struct Slot {
        Object* ptr = nullptr;
        uint32_t gen = 1;
        uint32_t nextFree = 0;
    };
    static uint32_t Allocate(Object* obj, uint32_t& genOut);
    static void Release(uint32_t slot);
    static Object* Lookup(uint32_t slot, uint32_t gen) {
        if (slot == 0 || slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[slot];
        return s.gen == gen ? s.ptr : nullptr;
    }
    static size_t LiveCount();

private:
    static std::vector<Slot> slots_;
    static uint32_t freeHead_;
    static size_t live_;
};

class Object {
public:
    Object() { slot_ = HandleTable::Allocate(this, gen_); }
    virtual ~Object() { Invalidate(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t handleSlot() const { return slot_; }
    uint32_t handleGen() const { return gen_; }
    // True until the object is destroyed (Destroy at end of frame, DestroyImmediate at once).
    bool alive() const { return slot_ != 0; }
    uint64_t instanceId() const { return (uint64_t(gen_) << 32) | slot_; }

protected:
    friend class Engine;
    void Invalidate() {
        if (slot_) HandleTable::Release(slot_);
        slot_ = 0;
    }

private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

// Thrown when code dereferences a Ref whose target is gone. The frame loop catches it around every
// hook, logs it and goes on, so a stale reference costs one frame of one component, never memory.
struct MissingReference : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* obj) {
        if (obj && obj->alive()) {
            slot_ = obj->handleSlot();
            gen_ = obj->handleGen();
        }
    }
    Ref(const T& obj) : Ref(&obj) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(HandleTable::Lookup(slot_, gen_)); }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    void reset() { slot_ = gen_ = 0; }
    // Was ever set, even if the target is gone now.
    bool assigned() const { return slot_ != 0; }

    friend bool operator==(const Ref& a, const Ref& b) {
        return a.get() == b.get();
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* checked() const {
        T* p = get();
        if (!p) throw MissingReference(slot_ ? "the object this reference points to has been destroyed"
                                             : "the reference is not set");
        return p;
    }
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

}  // namespace jd
