#pragma once
// Jelly wobble for one mesh: every vertex follows its rest position through a damped spring in world
// space, and the lag shows more the higher the vertex sits in the mesh's bounds, so the top sways
// while the bottom stays planted. On an object with a primitive MeshRenderer it takes a copy of that
// primitive as its own mesh.
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace jd {

class MeshRenderer;
class ProceduralMesh;

class SoftBody : public Component {
public:
    JD_COMPONENT(SoftBody)

    class JellyVertex {
    public:
        JellyVertex(int _id, Vector3 _pos) : ID(_id), Position(_pos) {}
        int ID;
        Vector3 Position;
        Vector3 velocity{0.f};
        Vector3 Force{0.f};
        // One spring step towards target; a spring that has come to rest snaps onto it. The soft body runs
        // the same step over all its vertices at once.
        void Shake(const Vector3& target, float m, float s, float d) {
            Force = (target - Position) * s;
            velocity = (velocity + Force / m) * d;
            Position += velocity;
            Vector3 rest = velocity + Force + Force / m;
            if (glm::dot(rest, rest) < kSettle * kSettle) Position = target;
        }
        static constexpr float kSettle = 0.001f;
    };

    Ref<MeshRenderer> renderer;
    Ref<ProceduralMesh> meshFilter;
    int segments = 16;  // of the primitive copy

    void Start() override;
    void FixedUpdate() override;

    // The simulated world position of vertex i.
    Vector3 position(size_t i) const { return Vector3(px_[i], py_[i], pz_[i]); }
    size_t vertexCount() const { return OriginalMesh.size(); }
    // One wobble step, as the physics step runs it (benchmarks call it directly).
    void Step() { FixedUpdate(); }

    float mass() const { return Mass; }
    float springStiffness() const { return stiffness; }
    float springDamping() const { return damping; }

private:
    friend struct SoftBodyFields;
    float Intensity = 1.f;
    float Mass = 1.f;
    float stiffness = 1.f;
    float damping = 0.75f;
    std::vector<Vector3> OriginalMesh;  // the rest vertices
    std::vector<Vector3> vertexArray;   // the working buffer, handed to the mesh each step
    // The jelly vertices, by component (JellyVertex's fields, laid out so the step runs over arrays):
    // rest position, simulated world position and velocity; filled up to whole batches of eight.
    std::vector<float> rx_, ry_, rz_, px_, py_, pz_, vx_, vy_, vz_;
    Bounds written_;  // the mesh box of the last step's output
    bool hasWritten_ = false;
};

}  // namespace jd
