/*
 * Shifts the camera's offset along z by an amount taken from the screen's shape, then eases it
 * further back on request. Start records the untouched offset and angle, and SetpBack builds its
 * goals from them, so Start has to run first.
 */
#include "game/camera/hight_adjust.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/input.hpp"

namespace jd {

namespace {
constexpr float kAspectFactor = 6.6666665f;  // 20/3 as the phone computes it
constexpr float kMaxSteps = 5.f;
constexpr float kTiltPerStep = 3.f;
constexpr float kStepSeconds = 1.f;
}  // namespace

float HightAdjust::Correction(float width, float height) {
    if (height <= 0.f) return 0.f;
    // A width/height of 0.75 or more gives 0 and 0.6 or less gives -1; between them, 0.7 gives
    // about -0.33.
    return math::Clamp(width / height * kAspectFactor - 5.f, -1.f, 0.f);
}

void HightAdjust::Awake() {
    cam = gameObject()->GetComponent<CameraOffset>();
    if (!cam) Log::Error("HightAdjust: '" + gameObject()->name + "' has no CameraOffset; the camera is not pulled back");
}

void HightAdjust::Start() {
    CameraOffset* ext = cam.get();
    // Taken before the correction is added, or SetpBack would count the correction twice.
    if (ext) init = ext->offset;
    initAngle = transform()->localEulerAngles();
    const float c = Correction(float(Screen::width), float(Screen::height));
    Offset = Vector3(0.f, 0.f, c);
    if (ext) ext->offset = Vector3(init.x, init.y, init.z + c);
}

void HightAdjust::SetpBack(float steps) {
    const float s = math::Clamp(steps, 0.f, kMaxSteps);
    CameraOffset* ext = cam.get();
    if (!ext) return;
    Ref<CameraOffset> target = cam;
    // The goal is absolute, so repeated calls do not add up: 2 steps end 2 units behind the
    // corrected offset and 6 degrees past the starting tilt.
    Tweens::To([target] { return target ? target->offset : Vector3(0.f); },
               [target](const Vector3& v) {
                   if (CameraOffset* e = target.get()) e->offset = v;
               },
               init + Offset - Vector3(0.f, 0.f, s), kStepSeconds, ext);
    Tweens::RotateLocal(transform(), Vector3(initAngle.x + kTiltPerStep * s, initAngle.y, initAngle.z), kStepSeconds);
}

}  // namespace jd
