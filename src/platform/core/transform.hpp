#pragma once
// Local placement plus a cached world matrix; a change marks the whole subtree dirty, bumps its
// version and tells each changed transform's watcher (physics), so only what moved is synced.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/transform_watcher.hpp"
#include "platform/math/math.hpp"

namespace jd {

class Transform final : public Component {
public:
    std::string_view TypeName() const override { return "Transform"; }

    Vector3 localPosition() const { return localPos_; }
    Quaternion localRotation() const { return localRot_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return math::ToEuler(localRot_); }
    void SetLocalEulerAngles(const Vector3& deg) { SetLocalRotation(math::Euler(deg)); }

    Vector3 position() const { return Vector3(localToWorldMatrix()[3]); }
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return math::ToEuler(rotation()); }
    void SetEulerAngles(const Vector3& deg) { SetRotation(math::Euler(deg)); }

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

    // Inline: a clean transform (the usual case in a frame's hot loops) costs one test.
    const Matrix4& localToWorldMatrix() const {
        if (dirty_) UpdateWorld();
        return world_;
    }
    Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vector3 TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1)); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return Vector3(worldToLocalMatrix() * Vector4(p, 1)); }
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const Vector3& d, bool worldSpace = false);
    void Rotate(const Vector3& eulerDeg, bool worldSpace = false);
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3(0, 1, 0));

    Transform* parent() const { return parent_; }
    Transform* root();
    // keepWorld: the object stays where it is in the world; otherwise its local values are kept.
    void SetParent(Transform* p, bool keepWorld = true);
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Child by name, or by a path of names joined with '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

    // Increases whenever this transform or an ancestor changes.
    uint64_t version() const { return version_; }
    // One watcher per transform; null stops the calls.
    void SetWatcher(TransformWatcher* w) { watcher_ = w; }
    TransformWatcher* watcher() const { return watcher_; }

private:
    friend class Engine;
    friend class GameObject;
    void MarkDirty();
    void Detach();
    void UpdateWorld() const;

    Vector3 localPos_{0.f};
    Quaternion localRot_{1, 0, 0, 0};
    Vector3 localScale_{1.f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4 world_{1.f};
    mutable bool dirty_ = true;
    uint64_t version_ = 1;
    TransformWatcher* watcher_ = nullptr;
};

}  // namespace jd
