#pragma once
// Told when a transform it watches, or an ancestor of one, changes; the physics world keeps its list
// of colliders to sync this way.
namespace jd {

class Transform;

class TransformWatcher {
public:
    virtual void TransformChanged(Transform& t) = 0;

protected:
    ~TransformWatcher() = default;
};

}  // namespace jd
