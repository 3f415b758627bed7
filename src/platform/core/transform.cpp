#include "platform/core/transform.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace jd {

void Transform::MarkDirty() {
    dirty_ = true;
    ++version_;
    if (watcher_) watcher_->TransformChanged(*this);
    if (children_.empty()) return;  // the common case
    // Iterative: deep hierarchies must not blow the stack. One stack serves every call (a vector per
    // call was a heap allocation per moved parent, every frame); each call works only above the depth
    // it found, so a watcher that moves another transform meanwhile is safe.
    // Children go on one at a time: a range insert costs several times as much in the unoptimised
    // sanitizer build and no less in a release one.
    thread_local std::vector<Transform*> stack;
    const size_t base = stack.size();
    for (Transform* c : children_) stack.push_back(c);
    while (stack.size() > base) {
        Transform* t = stack.back();
        stack.pop_back();
        t->dirty_ = true;
        ++t->version_;
        if (t->watcher_) t->watcher_->TransformChanged(*t);
        for (Transform* c : t->children_) stack.push_back(c);
    }
}

// Writing what a transform already holds changes nothing (a posed joint that keeps its place, a body at
// rest written back): nothing below it is dirtied and no watcher hears of it.
void Transform::SetLocalPosition(const Vector3& p) {
    if (p == localPos_) return;
    localPos_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    const Quaternion n = glm::normalize(q);
    if (n == localRot_) return;
    localRot_ = n;
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkDirty();
}

// Translation, rotation and scale as one matrix, and a parent's matrix times it, written for what they
// are (affine: the last row is 0 0 0 1) instead of as full 4x4 products. The sums run in the order the
// full products take them, so the result is the same.
void Transform::UpdateWorld() const {
    const glm::mat3 r = glm::mat3_cast(localRot_);
    const Vector4 c0(r[0] * localScale_.x, 0.f), c1(r[1] * localScale_.y, 0.f), c2(r[2] * localScale_.z, 0.f);
    if (!parent_) {
        world_ = Matrix4(c0, c1, c2, Vector4(localPos_, 1.f));
    } else {
        const Matrix4& p = parent_->localToWorldMatrix();
        world_[0] = p[0] * c0.x + p[1] * c0.y + p[2] * c0.z;
        world_[1] = p[0] * c1.x + p[1] * c1.y + p[2] * c1.z;
        world_[2] = p[0] * c2.x + p[1] * c2.y + p[2] * c2.z;
        world_[3] = p[0] * localPos_.x + p[1] * localPos_.y + p[2] * localPos_.z + p[3];
    }
    dirty_ = false;
}

Quaternion Transform::rotation() const {
    Quaternion q = localRot_;
    // Combined from the quaternions, because the matrix has scale mixed into its rotation part.
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRot_ * q;
    return q;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // Multiplied axis by axis without regard to rotation: 2 under a parent of 3 gives 6.
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vector3& p) {
    // The w of 1 makes the inverse undo the parent's translation too. For a parent at (1,0,0)
    // scaled by 2, world (3,0,0) becomes local (1,0,0).
    SetLocalPosition(parent_ ? Vector3(glm::inverse(parent_->localToWorldMatrix()) * Vector4(p, 1)) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(const Vector3& d, bool worldSpace) {
    // A local offset is turned by the rotation but not scaled, so its length is in world units
    // either way.
    SetPosition(position() + (worldSpace ? d : rotation() * d));
}

void Transform::Rotate(const Vector3& eulerDeg, bool worldSpace) {
    Quaternion r = math::Euler(eulerDeg);
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRot_ * r);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    SetRotation(math::LookRotation(worldPoint - position(), up));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Only unlinks the two sides. The local values, scene and dirty flag stay as they were, and
// SetParent brings them up to date.
void Transform::Detach() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

// A transform counts as a child of itself, so the cycle check in SetParent also refuses making it
// its own parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* p, bool keepWorld) {
    if (p == parent_) return;
    if (p && p->IsChildOf(this)) return;  // would make a cycle
    // World values are read before unlinking, since they depend on the old parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    GameObject* go = gameObject();
    bool wasRoot = parent_ == nullptr;
    Detach();
    if (p) {
        p->children_.push_back(this);
        parent_ = p;
        // The root list holds only objects without a parent, so a former root has to leave it.
        if (wasRoot && go->scene_) Engine::Get().RemoveRoot(go);
        // The object joins its new parent's scene.
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()->scene_ = p->gameObject()->scene_;
            for (Transform* c : t->children_) stack.push_back(c);
        }
    } else if (go->scene_ || Engine::Get().activeScene()) {
        Scene* s = go->scene_ ? go->scene_ : Engine::Get().activeScene();
        go->scene_ = s;
        // Cannot add a duplicate: with p null, the early return means there was a parent, so the
        // object was not a root.
        s->roots_.push_back(go);
    }
    // Without keepWorld the local values stay, and the object moves to the same offset under its
    // new parent.
    if (keepWorld) {
        if (p) {
            localPos_ = Vector3(glm::inverse(p->localToWorldMatrix()) * Vector4(wp, 1));
            localRot_ = glm::normalize(glm::inverse(p->rotation()) * wr);
            Vector3 ps = p->lossyScale();
            // World scale 6 under a parent of 3 becomes local 2. An axis where the parent's scale
            // is 0 gets 0, which avoids dividing by zero.
            localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        } else {
            localPos_ = wp;
            localRot_ = wr;
            localScale_ = ws;
        }
    }
    // The fields above were written directly, so one walk of the subtree covers the new parent and
    // all three values.
    MarkDirty();
    go->UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
}

// A root's index is its place in the scene's root list; without a scene, or if not listed there,
// it is 0.
int Transform::GetSiblingIndex() const {
    if (!parent_) {
        if (auto* s = gameObject()->scene()) {
            auto& r = s->rootObjects();
            auto it = std::find(r.begin(), r.end(), gameObject());
            return it == r.end() ? 0 : int(it - r.begin());
        }
        return 0;
    }
    auto& sib = parent_->children_;
    return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, so i is a position among the remaining siblings. In A, B, C,
    // moving A to 5 clamps to 2 and gives B, C, A. Roots are left where they are.
    i = std::clamp(i, 0, int(sib.size()));
    sib.insert(sib.begin() + i, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(int(parent_->children_.size()));
}

// Each path part goes down one level and takes the first direct child with that name, so
// "Arm/Hand" does not search deeper. A missing part or an empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

}  // namespace jd
