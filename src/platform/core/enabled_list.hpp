#pragma once
// The enabled instances of one component type, in the order they were enabled. A component adds itself
// in OnEnable and removes itself in OnDisable; the engine runs OnDisable before any destruction, so the
// list never holds a dead pointer and nobody has to copy or filter it.
#include <algorithm>
#include <vector>

namespace jd {

template <class T>
class EnabledList {
public:
    void Add(T* c) {
        if (std::find(items_.begin(), items_.end(), c) == items_.end()) items_.push_back(c);
    }
    void Remove(T* c) { std::erase(items_, c); }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace jd
