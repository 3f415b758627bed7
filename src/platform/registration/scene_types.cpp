// Drawing, cameras, animation, sound and physics components as content sees them.
#include "platform/anim/animator.hpp"
#include "platform/anim/rig.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/camerarig/camera_brain.hpp"
#include "platform/camerarig/virtual_camera.hpp"
#include "platform/content/registry.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/trail_renderer.hpp"

namespace jd {

// Binds the text names used in content to enum values and component members, so that drawing,
// camera, animation, sound and physics objects can be described as data. Field takes a pointer to
// a member, Property a function that receives the value, for settings that need more than a plain
// write, and Event an event member. The quoted names are the content format: a member can be
// renamed in C++ alone, but a changed string no longer matches existing files. The enum numbers
// have to equal the values of the C++ enumerators.
JD_REGISTER_ENUM(PrimitiveMesh, {{"Cube", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3}, {"Plane", 4},
                                 {"Quad", 5}, {"Custom", 6}});
// ParticleSystem::Update acts on this value once a stopped system has no particles left: Disable
// deactivates the game object and Destroy destroys it.
JD_REGISTER_ENUM(ParticleSystemStopAction, {{"None", 0}, {"Disable", 1}, {"Destroy", 2}});
// The numbers follow the declaration order in Camera::ClearFlags, Skybox then SolidColor.
// Reordering the enumerators without changing this table would swap what content gets.
JD_REGISTER_ENUM(Camera::ClearFlags, {{"Skybox", 0}, {"SolidColor", 1}});
JD_REGISTER_ENUM(Light::Type, {{"Directional", 0}, {"Point", 1}});

namespace {
// "material": a named shared material; "color": this renderer's own tint on top of it.
void SetMaterial(Renderer& r, const AssetName& a) {
    // An empty name leaves the renderer's current material alone. A name not registered yet
    // creates a default white material, and a later Materials::Add under that name would not reach
    // renderers already holding it, so the materials file has to be loaded before scenes are
    // built.
    if (!a.empty()) r.SetSharedMaterial(Materials::GetOrCreate(a.name));
}
// Goes through material(), which gives the renderer its own copy on first use. Writing to
// sharedMaterial() instead would tint every object that shares it. The texture and transparency
// setters below rely on the same copy.
void SetColor(Renderer& r, const Color& c) { r.material()->color = c; }
void SetTexture(Renderer& r, const std::string& tex) { r.material()->mainTexture = tex; }
void SetTransparency(Renderer& r, const float& v) { r.material()->transparency = v; }
template <class R>
void RendererFields(content::TypeBuilder<R>& t) {
    // These two are plain members named through R, so the template fits only types that have both
    // and that convert to Renderer for the helpers above.
    t.Field("castShadows", &R::castShadows);
    t.Field("receiveShadows", &R::receiveShadows);
    // The unary plus turns the captureless lambda into an ordinary function pointer. The lambda
    // takes R, the type being registered, and passes it on as the base Renderer.
    t.Property("material", +[](R& r, const AssetName& a) { SetMaterial(r, a); });
    t.Property("color", +[](R& r, const Color& c) { SetColor(r, c); });
    t.Property("texture", +[](R& r, const std::string& s) { SetTexture(r, s); });
    t.Property("transparency", +[](R& r, const float& v) { SetTransparency(r, v); });
}
}  // namespace

JD_REGISTER_COMPONENT(MeshRenderer) {
    t.Field("mesh", &MeshRenderer::mesh);
    RendererFields(t);
}

// Registers the trail's own members only. It does not call RendererFields, so "material", "color"
// and the other shared renderer keys are not bound here.
JD_REGISTER_COMPONENT(TrailRenderer) {
    t.Field("time", &TrailRenderer::time);
    t.Field("startWidth", &TrailRenderer::startWidth);
    t.Field("endWidth", &TrailRenderer::endWidth);
    t.Field("startColor", &TrailRenderer::startColor);
    t.Field("endColor", &TrailRenderer::endColor);
    t.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    t.Field("emitting", &TrailRenderer::emitting);
}

// How the emission keys combine: burstCount particles appear at once on play and again at each
// loop, emissionRate adds particles per second in between, and maxParticles caps those alive at
// one time. With a rate of 10, a burst of 5 and a duration of 2, one cycle asks for about 25.
JD_REGISTER_COMPONENT(ParticleSystem) {
    t.Field("duration", &ParticleSystem::duration);
    t.Field("loop", &ParticleSystem::loop);
    // Tested in OnEnable, so it applies each time the component is enabled and not just the first
    // time.
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("emissionRate", &ParticleSystem::emissionRate);
    t.Field("burstCount", &ParticleSystem::burstCount);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    // In degrees, measured from the object's forward axis to the edge of the cone and clamped to
    // 0..180: 0 sends every particle straight ahead, 180 in all directions.
    t.Field("shapeAngle", &ParticleSystem::shapeAngle);
    t.Field("shapeRadius", &ParticleSystem::shapeRadius);
    t.Field("stopAction", &ParticleSystem::stopAction);
}

JD_REGISTER_COMPONENT(Camera) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("depth", &Camera::depth);
}

JD_REGISTER_COMPONENT(Light) {
    // The key differs from the member because "type" already names the component in content.
    t.Field("lightType", &Light::type);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("range", &Light::range);
    t.Field("shadows", &Light::shadows);
}

JD_REGISTER_COMPONENT(VirtualCamera) {
    t.Field("priority", &VirtualCamera::priority);
    t.Field("follow", &VirtualCamera::follow);
    t.Field("lookAt", &VirtualCamera::lookAt);
    t.Field("followOffset", &VirtualCamera::followOffset);
    t.Field("damping", &VirtualCamera::damping);
    t.Field("fieldOfView", &VirtualCamera::fieldOfView);
}
JD_REGISTER_COMPONENT(CameraOffset) { t.Field("offset", &CameraOffset::offset); }
// There is nothing to set, but the registration is still needed for content to name the component.
JD_REGISTER_COMPONENT(CameraObstacle) {}
JD_REGISTER_COMPONENT(CameraCollider) {
    t.Field("targetHeight", &CameraCollider::targetHeight);
    t.Field("margin", &CameraCollider::margin);
    t.Field("releaseTime", &CameraCollider::releaseTime);
    t.Field("keepPose", &CameraCollider::keepPose);
    t.Field("fadeTime", &CameraCollider::fadeTime);
}
JD_REGISTER_COMPONENT(CameraBrain) { t.Field("defaultBlend", &CameraBrain::defaultBlend); }

JD_REGISTER_COMPONENT(Animator) {
    t.Field("states", &Animator::states);
    t.Field("stateLengths", &Animator::stateLengths);
    t.Field("defaultState", &Animator::defaultState);
    t.Field("speed", &Animator::speed);
}

JD_REGISTER_COMPONENT(ProceduralRig) {
    t.Field("animator", &ProceduralRig::animator);
    t.Field("head", &ProceduralRig::head);
    t.Field("upperTorso", &ProceduralRig::upperTorso);
    t.Field("leftUpperArm", &ProceduralRig::leftUpperArm);
    t.Field("leftLowerArm", &ProceduralRig::leftLowerArm);
    t.Field("rightUpperArm", &ProceduralRig::rightUpperArm);
    t.Field("rightLowerArm", &ProceduralRig::rightLowerArm);
    t.Field("leftUpperLeg", &ProceduralRig::leftUpperLeg);
    t.Field("leftLowerLeg", &ProceduralRig::leftLowerLeg);
    t.Field("rightUpperLeg", &ProceduralRig::rightUpperLeg);
    t.Field("rightLowerLeg", &ProceduralRig::rightLowerLeg);
    t.Field("strideRate", &ProceduralRig::strideRate);
    t.Field("swingAngle", &ProceduralRig::swingAngle);
    t.Field("bobHeight", &ProceduralRig::bobHeight);
    t.Field("wobble", &ProceduralRig::wobble);
    t.Field("blendTime", &ProceduralRig::blendTime);
    // Footfall events are bound with Event and not Field, as they are not values to be stored.
    t.Event("onLeftFootDown", &ProceduralRig::onLeftFootDown);
    t.Event("onRightFootDown", &ProceduralRig::onRightFootDown);
}

JD_REGISTER_COMPONENT(AudioSource) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("mute", &AudioSource::mute);
}

JD_REGISTER_COMPONENT(BoxCollider) {
    // The setters for "isTrigger" and "center" come from the Collider base and are listed again
    // for each of the three shapes, so a new key common to all colliders has to be added in three
    // places.
    t.Property("isTrigger", &Collider::SetTrigger);
    t.Property("center", &Collider::SetCenter);
    t.Property("size", &BoxCollider::SetSize);
}
JD_REGISTER_COMPONENT(SphereCollider) {
    t.Property("isTrigger", &Collider::SetTrigger);
    t.Property("center", &Collider::SetCenter);
    t.Property("radius", &SphereCollider::SetRadius);
}
JD_REGISTER_COMPONENT(CapsuleCollider) {
    t.Property("isTrigger", &Collider::SetTrigger);
    t.Property("center", &Collider::SetCenter);
    t.Property("radius", &CapsuleCollider::SetRadius);
    t.Property("height", &CapsuleCollider::SetHeight);
    t.Property("direction", &CapsuleCollider::SetDirection);
}
// Most keys write straight to members, unlike the colliders' setters. "constraints" is one number
// holding several bits, so flags are combined by adding them: bits 2 and 4 together are written as
// 6.
JD_REGISTER_COMPONENT(Rigidbody) {
    t.Field("mass", &Rigidbody::mass);
    t.Field("drag", &Rigidbody::drag);
    t.Field("angularDrag", &Rigidbody::angularDrag);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("friction", &Rigidbody::friction);
    t.Field("continuous", &Rigidbody::continuous);
    // RigidbodyConstraints bits as a plain number.
    t.Property("constraints", +[](Rigidbody& r, const int& bits) { r.constraints = uint32_t(bits); });
}

}  // namespace jd
