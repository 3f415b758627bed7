/*
 * Plays one preset tween per UI element, started on enable or by calling a preset method directly.
 * Awake and OnDisable put the element in its start pose, so the next enable animates from there.
 * Tweens in progress are kept in running_, which lets a disable stop them. Enter, Close, Fade and
 * Arrow share Finishing, while Patrol, Fill and FadenOut set up their own endings.
 */
#include "game/ui/animation_handler.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"
#include "platform/core/transform.hpp"
#include "platform/tween/ui_tweens.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace jd {

void AnimationHandler::Awake() { StartPose(); }

void AnimationHandler::OnEnable() {
    // With this off, nothing plays until a preset method is called. The test is made on each
    // enable, not just the first.
    if (!PlayOnAwake) return;
    switch (type) {
        case AnimationType::Enter: EnterOnly(); break;
        case AnimationType::Fade: FadeOnly(); break;
        case AnimationType::Close: break;  // closing is always asked for
        case AnimationType::UpgradingArrow: Arrow(); break;
        case AnimationType::Patrol: Patrol(); break;
        case AnimationType::Fill: Fill(); break;
        case AnimationType::fadenOut: FadenOut(); break;
    }
}

void AnimationHandler::OnDisable() { _Reset(); }

// Only Enter and Fade have a start pose; other types keep the scale and alpha they have.
void AnimationHandler::StartPose() {
    if (type == AnimationType::Enter) {
        transform()->SetLocalScale(Vector3(0.f));
    } else if (type == AnimationType::Fade) {
        if (CanvasGroup* g = canvasGroup.get()) g->alpha = 0.f;
    }
}

void AnimationHandler::_Reset() {
    // A tween keeps running on a hidden object; left alone it would undo the start pose.
    for (Tween& t : running_) t.Kill();
    running_.clear();
    StartPose();
}

Tween AnimationHandler::Shaped(Tween t) const {
    if (curve.empty()) return t.SetEase(Ease::Linear);
    std::vector<Keyframe> keys;
    keys.reserve(curve.size());
    for (const CurveKey& k : curve) keys.push_back(Keyframe{k.time, k.value, k.inTangent, k.outTangent});
    return t.SetEase(AnimationCurve(std::move(keys)));
}

// The preset pointer is read when the tween completes, so it has to outlive the call; callers pass
// string literals. An endless loop gets no completion handler, so with Loop on neither the trace
// nor callBack happens.
Tween AnimationHandler::Finishing(Tween t, const char* preset) {
    // Ended tweens are dropped here so the list does not grow with each replay.
    std::erase_if(running_, [](const Tween& r) { return !r.IsActive(); });
    if (Loop)
        t.SetLoops(-1);
    else
        t.OnComplete([self = Ref<AnimationHandler>(this), preset] {
            if (self) self->Finished(preset);
        });
    running_.push_back(t);
    return t;
}

void AnimationHandler::Finished(const char* preset) {
    TraceEvent("uianim").Field("path", gameObject()->path()).Field("preset", preset);
    if (!callBack.empty()) callBack.Invoke();
}

// Sets only the end scale. The start at zero comes from StartPose, which applies it when the type
// is Enter.
void AnimationHandler::EnterOnly() { Finishing(Shaped(Tweens::Scale(transform(), Vector3(1.f), time)), "Enter"); }

void AnimationHandler::CloseOnly() { Finishing(Shaped(Tweens::Scale(transform(), Vector3(0.f), time)), "Close"); }

void AnimationHandler::FadeOnly() {
    CanvasGroup* g = canvasGroup.get();
    if (!g) {
        Log::Error(Str("AnimationHandler: ", gameObject()->path(), " fades without a canvasGroup; nothing fades"));
        return;
    }
    Finishing(Shaped(Tweens::Fade(g, val, time)), "Fade");
}

void AnimationHandler::Arrow() {
    RectTransform* r = rect.get();
    if (!r) {
        Log::Error(Str("AnimationHandler: ", gameObject()->path(), " has no rect to move; the arrow stays still"));
        return;
    }
    // Start and end both come from the rect's world y; only y is moved.
    float y = r->transform()->position().y;
    // A world y of 120 gives a start of 120 and an end of 124.
    r->anchoredPosition.y = y;
    Finishing(Shaped(Tweens::AnchorPosY(r, y + kArrowRise, time)), "UpgradingArrow");
}

void AnimationHandler::Patrol() {
    Transform* t = transform();
    Vector3 end = t->position();
    end.x += kPatrolDistance;
    // Loops whatever Loop says, so callBack never fires. The end is taken from the position at the
    // time of the call: x 3 moves to 5.
    Tween tw = Shaped(Tweens::Move(t, end, time)).SetLoops(-1);
    std::erase_if(running_, [](const Tween& r) { return !r.IsActive(); });
    running_.push_back(tw);
}

void AnimationHandler::Fill() {
    Image* img = image.get();
    if (!img) {
        Log::Error(Str("AnimationHandler: ", gameObject()->path(), " has no image to fill; nothing fills"));
        return;
    }
    // Neither the curve nor Loop is used here: the fill runs once and then fires callBack.
    Tween t = Tweens::Fill(img, 1.f, kFillSeconds).OnComplete([self = Ref<AnimationHandler>(this)] {
        if (self) self->Finished("Fill");
    });
    std::erase_if(running_, [](const Tween& r) { return !r.IsActive(); });
    running_.push_back(t);
}

void AnimationHandler::FadenOut() {
    Image* img = _img.get();
    if (!img) {
        Log::Error(Str("AnimationHandler: ", gameObject()->path(), " has no _img to fade; it stays as it is"));
        return;
    }
    // The image may sit on another object: each step checks that both still exist.
    Ref<AnimationHandler> self(this);
    Ref<Image> target(img);
    // The second half is created when the first completes. With the default time of 0.3 the
    // sequence takes 0.3 + 0.5 + 0.3 = 1.1 s.
    Tween in = Shaped(Tweens::Fade(img, 1.f, time)).OnComplete([self, target] {
        if (!self || !target) return;
        Tween out = self->Shaped(Tweens::Fade(target.get(), 0.f, self->time))
                        .SetDelay(kFadeOutDelay)
                        .OnComplete([self] {
                            if (!self) return;
                            TraceEvent("uianim").Field("path", self->gameObject()->path()).Field("preset", "fadenOut");
                            // Hides the handler's own object, which need not be the one holding
                            // the image. This preset ends without calling callBack.
                            self->gameObject()->SetActive(false);
                        });
        // Recorded like the first half, so a disable during the pause or the fade-out stops it
        // too.
        self->running_.push_back(out);
    });
    std::erase_if(running_, [](const Tween& r) { return !r.IsActive(); });
    running_.push_back(in);
}

}  // namespace jd
