#pragma once
// Easing: the named curves every tween can use, and keyframed curves that content draws by hand.
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace jd {

enum class Ease : unsigned char {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
};

// What a tween uses when nobody sets an ease.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Overshoot of the back eases (about 10 %).
inline constexpr float kBackOvershoot = 1.70158f;

// Eased progress for t in [0, 1]: 0 at 0 and 1 at 1; the back eases leave [0, 1] in between.
float EaseValue(Ease e, float t);
// "OutQuad" -> Ease::OutQuad; content names eases this way.
std::optional<Ease> ParseEase(std::string_view name);
std::string_view EaseName(Ease e);

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;   // slope arriving at this key
    float outTangent = 0.f;  // slope leaving it
};

// Keys kept sorted by time; cubic Hermite between neighbours, the end values held outside the keys.
// An infinite tangent makes a step: the segment keeps its left value.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends: a smooth S from (t0, v0) to (t1, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float t) const;
    // Inserts in time order; a key at the time of an existing one is refused (returns -1).
    int AddKey(const Keyframe& k);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.f, 0.f}); }

    const std::vector<Keyframe>& keys() const { return keys_; }
    size_t length() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }
    const Keyframe& operator[](size_t i) const { return keys_[i]; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace jd
