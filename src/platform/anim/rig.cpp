/*
 * Once per LateUpdate, the animator's state name, state time and version become joint transforms.
 * MotionFor picks a motion for the name, Evaluate computes its pose from closed formulas, Blend
 * mixes in the outgoing motion during a cross-fade, and Apply writes the result over each joint's
 * captured rest placement. Motion, time and version are kept between frames, so LateUpdate must
 * copy the old values before it overwrites them. Foot contacts come last, once the joints are
 * posed and the fade flag is settled.
 */
#include "platform/anim/rig.hpp"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"

namespace jd {

namespace {

constexpr float kTau = 6.2831853f;

float Smooth(float x) {
    x = math::Clamp01(x);
    return x * x * (3.f - 2.f * x);
}
float Frac(float x) { return x - std::floor(x); }
// The offset is a fraction of a period, not seconds: 0.25 leads by a quarter cycle whatever the
// period.
float Wave(float t, float period, float offset = 0.f) { return std::sin(kTau * (t / period + offset)); }

// Piecewise smooth curve through (time, value) keys, times in 0..1 ascending.
float Keys(float u, std::initializer_list<std::pair<float, float>> keys) {
    // The list must not be empty, since prev is read after the loop. Before the first key the
    // first value holds, after the last key the last one. For the kick's hip at u = 0.375, halfway
    // from 38 at 0.3 to -100 at 0.45, the result is -31.
    const std::pair<float, float>* prev = keys.begin();
    for (const auto& k : keys) {
        if (u <= k.first) {
            if (&k == prev) return k.second;
            float span = k.first - prev->first;
            float x = span > 0.f ? (u - prev->first) / span : 1.f;
            return math::LerpUnclamped(prev->second, k.second, Smooth(x));
        }
        prev = &k;
    }
    return prev->second;
}

using P = ProceduralRig;

// Reflection across the plane x = 0 keeps the pitch about x and flips the turns about y and z, so
// e is given for the left side.
void Mirror(P::Pose& p, int left, int right, Vector3 e) {
    p.euler[left] = e;
    p.euler[right] = Vector3(e.x, -e.y, -e.z);
}

P::Pose Blend(const P::Pose& a, const P::Pose& b, float t) {
    P::Pose r;
    // Angles are mixed as plain numbers, without taking the shorter way round, so half of -172 to
    // 0 is -86. Evaluate's angles must therefore stay in one continuous range.
    for (int i = 0; i < P::kJointCount; ++i) r.euler[i] = a.euler[i] + (b.euler[i] - a.euler[i]) * t;
    r.pelvis = a.pelvis + (b.pelvis - a.pelvis) * t;
    r.squash = math::LerpUnclamped(a.squash, b.squash, t);
    return r;
}

}  // namespace

RigMotion ProceduralRig::MotionFor(std::string_view s) {
    static const std::pair<std::string_view, RigMotion> table[] = {
        {"Idle", RigMotion::Idle},
        {"Jogging", RigMotion::Run},         {"Run", RigMotion::Run},
        {"Running", RigMotion::Run},         {"InjuredRunLeft", RigMotion::Run},
        {"InjuredRunRight", RigMotion::Run}, {"Crawl", RigMotion::Crawl},
        {"Crawling", RigMotion::Crawl},      {"CrawlAttack", RigMotion::Crawl},
        {"Balance", RigMotion::Balance},     {"Balancing", RigMotion::Balance},
        {"Floating", RigMotion::Floating},   {"Kick", RigMotion::Kick},
        {"KickLay", RigMotion::Kick},        {"SwordAttack", RigMotion::SwordAttack},
        {"Jump", RigMotion::Jump},           {"Hit", RigMotion::Hit},
        {"Stand", RigMotion::Stand},         {"Dance", RigMotion::Dance},
        {"Win", RigMotion::Win},             {"Fail", RigMotion::Fail},
        {"Fall", RigMotion::Fail},
    };
    for (const auto& [name, m] : table)
        if (name == s) return m;
    return RigMotion::Idle;
}

ProceduralRig::Pose ProceduralRig::Evaluate(RigMotion motion, float t) const {
    // The default pose has zero rotations, no pelvis offset and squash 1, so a joint that a case
    // leaves out returns to rest. Negative x swings a hanging limb forward and positive x swings
    // it back; negative z moves a left limb outward, positive z a right one.
    Pose p;
    auto& e = p.euler;
    switch (motion) {
    case RigMotion::Idle: {
        // Breathing: the torso swells and the arms drift out a little with each breath.
        float b = Wave(t, 2.4f);
        p.squash = 1.f + 0.025f * b;
        p.pelvis.y = 0.004f * b;
        Mirror(p, kLeftUpperArm, kRightUpperArm, {2.f * Wave(t, 2.4f, 0.25f), 0.f, -(7.f + 2.5f * b)});
        Mirror(p, kLeftLowerArm, kRightLowerArm, {-12.f, 0.f, 0.f});
        e[kHead] = {2.f * Wave(t, 2.4f, 0.1f), 0.f, 3.f * Wave(t, 4.8f)};
        break;
    }
    case RigMotion::Run: {
        // strideRate counts full left-right cycles, so at 1.6 one takes 0.625 s and brings two
        // contacts. RaiseFootContacts derives its half strides from the same rate, so the two must
        // change together.
        float ph = kTau * strideRate * t;
        float s = std::sin(ph), c = std::cos(ph);
        float A = swingAngle;
        e[kLeftUpperLeg] = {-A * s, 0.f, 0.f};
        e[kRightUpperLeg] = {A * s, 0.f, 0.f};
        // The knee folds while its leg swings forward through the air.
        e[kLeftLowerLeg] = {10.f + 65.f * std::max(0.f, c), 0.f, 0.f};
        e[kRightLowerLeg] = {10.f + 65.f * std::max(0.f, -c), 0.f, 0.f};
        e[kLeftUpperArm] = {0.8f * A * s, 0.f, -10.f};
        e[kRightUpperArm] = {-0.8f * A * s, 0.f, 10.f};
        e[kLeftLowerArm] = {-60.f - 12.f * s, 0.f, 0.f};
        e[kRightLowerArm] = {-60.f + 12.f * s, 0.f, 0.f};
        e[kUpperTorso] = {9.f, 7.f * s, 0.f};
        e[kHead] = {-6.f + 3.f * std::cos(2.f * ph), -5.f * s, 0.f};
        // Highest in the flight phase, lowest when the legs cross under the body (foot contact), where
        // the jelly squashes.
        float air = std::fabs(s);
        // Cubing narrows the squash to a short pulse around the crossing: at air = 0.5 it is
        // already down to 0.125. With wobble 0.07 the torso goes from 0.93 at contact to 1.0245 at
        // full swing.
        float contact = std::pow(1.f - air, 3.f);
        p.pelvis.y = bobHeight * air - 0.01f;
        p.squash = 1.f - wobble * contact + 0.35f * wobble * air * air;
        break;
    }
    case RigMotion::Crawl: {
        float ph = kTau * strideRate * 0.8f * t;
        float s = std::sin(ph);
        p.pelvis = {0.f, -0.2f, -0.02f};
        e[kUpperTorso] = {68.f, 6.f * s, 4.f * std::sin(ph + 1.f)};
        e[kHead] = {-52.f, 0.f, 0.f};
        // Arms paddle under the chest, legs (stumps) trail behind and kick.
        e[kLeftUpperArm] = {-72.f - 32.f * s, 0.f, -12.f};
        e[kRightUpperArm] = {-72.f + 32.f * s, 0.f, 12.f};
        e[kLeftLowerArm] = {-20.f - 20.f * std::max(0.f, std::cos(ph)), 0.f, 0.f};
        e[kRightLowerArm] = {-20.f - 20.f * std::max(0.f, -std::cos(ph)), 0.f, 0.f};
        e[kLeftUpperLeg] = {78.f + 14.f * s, 0.f, -8.f};
        e[kRightUpperLeg] = {78.f - 14.f * s, 0.f, 8.f};
        e[kLeftLowerLeg] = {10.f, 0.f, 0.f};
        e[kRightLowerLeg] = {10.f, 0.f, 0.f};
        float contact = std::pow(1.f - std::fabs(s), 3.f);
        p.squash = 1.f - 0.6f * wobble * contact;
        break;
    }
    case RigMotion::Balance: {
        float sway = Wave(t, 1.7f);
        float ph = kTau * strideRate * 0.55f * t;
        e[kUpperTorso] = {4.f, 0.f, 6.f * sway};
        e[kHead] = {-4.f, 0.f, -4.f * sway};
        // Arms out like a tightrope walker, counter-tilting against the sway.
        float flap = 8.f * Wave(t, 1.1f);
        // The flap term has opposite signs on the two arms and spreads both; the sway term has the
        // same sign and tilts them as one bar, against the torso. At sway 1 and flap 0 they sit at
        // -92 and 76.
        e[kLeftUpperArm] = {-6.f, 0.f, -(84.f + flap) - 8.f * sway};
        e[kRightUpperArm] = {-6.f, 0.f, (84.f + flap) - 8.f * sway};
        e[kLeftLowerArm] = {-8.f, 0.f, -6.f};
        e[kRightLowerArm] = {-8.f, 0.f, 6.f};
        e[kLeftUpperLeg] = {-16.f * std::sin(ph), 0.f, 0.f};
        e[kRightUpperLeg] = {16.f * std::sin(ph), 0.f, 0.f};
        e[kLeftLowerLeg] = {8.f + 25.f * std::max(0.f, std::cos(ph)), 0.f, 0.f};
        e[kRightLowerLeg] = {8.f + 25.f * std::max(0.f, -std::cos(ph)), 0.f, 0.f};
        p.pelvis.y = -0.01f;
        break;
    }
    case RigMotion::Floating: {
        // Spread like a starfish in the wind, drifting slowly.
        float d = Wave(t, 2.8f), d2 = Wave(t, 2.1f, 0.3f);
        p.pelvis.y = 0.03f * d;
        e[kUpperTorso] = {-8.f + 5.f * d2, 0.f, 4.f * d};
        e[kHead] = {-12.f, 0.f, -3.f * d};
        e[kLeftUpperArm] = {-10.f, 0.f, -(112.f + 14.f * d2)};
        e[kRightUpperArm] = {-10.f, 0.f, 112.f + 14.f * d2};
        e[kLeftLowerArm] = {0.f, 0.f, -(14.f + 10.f * d)};
        e[kRightLowerArm] = {0.f, 0.f, 14.f + 10.f * d};
        e[kLeftUpperLeg] = {10.f * d, 0.f, -(26.f + 7.f * d2)};
        e[kRightUpperLeg] = {-10.f * d, 0.f, 26.f + 7.f * d2};
        e[kLeftLowerLeg] = {22.f, 0.f, 0.f};
        e[kRightLowerLeg] = {22.f, 0.f, 0.f};
        p.squash = 1.f + 0.03f * d2;
        break;
    }
    case RigMotion::Kick: {
        // Wind-up, snap forward with the right leg, hold, recover; repeats while the state lasts.
        float u = Frac(t / 0.9f);
        // First and last keys carry the same value, in knee as in hip, so the 0.9 s loop wraps
        // without a jump.
        float hip = Keys(u, {{0.f, 0.f}, {0.3f, 38.f}, {0.45f, -100.f}, {0.62f, -95.f}, {1.f, 0.f}});
        float knee = Keys(u, {{0.f, 10.f}, {0.3f, 75.f}, {0.45f, 0.f}, {0.62f, 0.f}, {1.f, 10.f}});
        // 0 during the wind-up, where hip is positive, and 1 at full extension. Torso, head and
        // upper arms react through this one value, so they stay in step with the leg.
        float strike = math::Clamp01(-hip / 100.f);
        e[kRightUpperLeg] = {hip, 0.f, 4.f};
        e[kRightLowerLeg] = {knee, 0.f, 0.f};
        e[kLeftUpperLeg] = {-8.f, 0.f, -6.f};
        e[kLeftLowerLeg] = {14.f, 0.f, 0.f};
        e[kUpperTorso] = {-16.f * strike + 6.f * (1.f - strike), 10.f * strike, 0.f};
        e[kHead] = {10.f * strike, 0.f, 0.f};
        e[kLeftUpperArm] = {-30.f * strike, 0.f, -(35.f + 30.f * strike)};
        e[kRightUpperArm] = {25.f * strike, 0.f, 35.f + 30.f * strike};
        e[kLeftLowerArm] = {-40.f, 0.f, 0.f};
        e[kRightLowerArm] = {-40.f, 0.f, 0.f};
        p.pelvis.y = -0.015f;
        // These keys cover only part of the cycle; outside them Keys holds 0. The dip peaks at u =
        // 0.47, just after the leg is straight at 0.45, and reaches 0.965 with wobble 0.07.
        p.squash = 1.f - 0.5f * wobble * Keys(u, {{0.4f, 0.f}, {0.47f, 1.f}, {0.7f, 0.f}});
        break;
    }
    case RigMotion::SwordAttack: {
        // Right arm up over the head, slash down across the body, follow through; repeats.
        float u = Frac(t / 0.8f);
        float arm = Keys(u, {{0.f, -25.f}, {0.35f, -172.f}, {0.52f, -35.f}, {0.75f, -28.f}, {1.f, -25.f}});
        float twist = Keys(u, {{0.f, 0.f}, {0.35f, -22.f}, {0.52f, 26.f}, {0.75f, 18.f}, {1.f, 0.f}});
        e[kRightUpperArm] = {arm, 0.f, 12.f};
        e[kRightLowerArm] = {-20.f, 0.f, 0.f};
        e[kLeftUpperArm] = {-28.f, 0.f, -28.f};
        e[kLeftLowerArm] = {-55.f, 0.f, 0.f};
        // The lean follows the arm: 0.24 degrees, almost upright, with the arm at -172, and 11.2
        // at the end of the slash at -35.
        e[kUpperTorso] = {6.f + 0.08f * (arm + 100.f), twist, 0.f};
        e[kHead] = {-4.f, -0.5f * twist, 0.f};
        e[kLeftUpperLeg] = {-22.f, 0.f, -6.f};
        e[kRightUpperLeg] = {18.f, 0.f, 6.f};
        e[kLeftLowerLeg] = {18.f, 0.f, 0.f};
        e[kRightLowerLeg] = {14.f, 0.f, 0.f};
        p.pelvis.y = -0.02f;
        p.squash = 1.f - 0.5f * wobble * Keys(u, {{0.45f, 0.f}, {0.53f, 1.f}, {0.75f, 0.f}});
        break;
    }
    case RigMotion::Jump: {
        // Tuck quickly and hold it; arms thrown up.
        float k = Smooth(t / 0.16f);
        e[kLeftUpperLeg] = {-78.f * k, 0.f, -6.f * k};
        e[kRightUpperLeg] = {-70.f * k, 0.f, 6.f * k};
        e[kLeftLowerLeg] = {100.f * k, 0.f, 0.f};
        e[kRightLowerLeg] = {95.f * k, 0.f, 0.f};
        e[kLeftUpperArm] = {-145.f * k, 0.f, -28.f * k};
        e[kRightUpperArm] = {-145.f * k, 0.f, 28.f * k};
        e[kLeftLowerArm] = {-15.f * k, 0.f, 0.f};
        e[kRightLowerArm] = {-15.f * k, 0.f, 0.f};
        e[kUpperTorso] = {12.f * k, 0.f, 0.f};
        e[kHead] = {-12.f * k, 0.f, 0.f};
        p.pelvis.y = 0.09f * k;
        p.squash = 1.f + 0.6f * wobble * k * std::exp(-6.f * t);
        break;
    }
    case RigMotion::Hit: {
        // Knocked back, a springy settle, then a dazed wobble.
        float r = std::exp(-5.f * t) * std::cos(11.f * t);
        // r starts at 1, first crosses zero at about 0.14 s and dies out, while the dazed wobble
        // ramps in over 0.6 s and takes over. Where fabs(r) is used, the rebound pushes the same
        // way as the blow.
        float dazed = Smooth(t / 0.6f);
        e[kUpperTorso] = {-30.f * r - 6.f * dazed, 0.f, 6.f * dazed * Wave(t, 1.3f)};
        e[kHead] = {-22.f * r, 0.f, 9.f * dazed * Wave(t, 1.3f, 0.2f)};
        e[kLeftUpperArm] = {-75.f * r - 15.f * dazed, 0.f, -(30.f + 25.f * std::fabs(r))};
        e[kRightUpperArm] = {-75.f * r - 15.f * dazed, 0.f, 30.f + 25.f * std::fabs(r)};
        e[kLeftLowerArm] = {-30.f, 0.f, 0.f};
        e[kRightLowerArm] = {-30.f, 0.f, 0.f};
        e[kLeftUpperLeg] = {-12.f * r, 0.f, -8.f};
        e[kRightUpperLeg] = {-12.f * r, 0.f, 8.f};
        e[kLeftLowerLeg] = {20.f * dazed, 0.f, 0.f};
        e[kRightLowerLeg] = {20.f * dazed, 0.f, 0.f};
        p.pelvis = {0.f, -0.03f * dazed, -0.04f * std::fabs(r)};
        p.squash = 1.f - 1.4f * wobble * r;
        break;
    }
    case RigMotion::Stand: {
        // Planted, feet apart, hands on hips.
        float b = Wave(t, 3.f);
        e[kLeftUpperLeg] = {0.f, 0.f, -9.f};
        e[kRightUpperLeg] = {0.f, 0.f, 9.f};
        e[kLeftLowerLeg] = {0.f, 0.f, 9.f};
        e[kRightLowerLeg] = {0.f, 0.f, -9.f};
        e[kLeftUpperArm] = {8.f, 0.f, -48.f};
        e[kRightUpperArm] = {8.f, 0.f, 48.f};
        e[kLeftLowerArm] = {0.f, 0.f, 105.f};
        e[kRightLowerArm] = {0.f, 0.f, -105.f};
        e[kHead] = {-5.f, 0.f, 0.f};
        p.pelvis.y = -0.012f;
        p.squash = 1.f + 0.015f * b;
        break;
    }
    case RigMotion::Dance: {
        // Two bounces a second, arms waving overhead in turn, hips swaying, little side steps.
        float ph = kTau * t;
        float s = std::sin(ph);
        float beat = std::fabs(std::sin(ph));
        p.pelvis = {0.03f * s, 0.045f * beat - 0.02f, 0.f};
        p.squash = 1.f - wobble * std::pow(1.f - beat, 3.f) + 0.3f * wobble * beat;
        e[kUpperTorso] = {0.f, 8.f * std::sin(ph * 0.5f), 10.f * s};
        e[kHead] = {-6.f * beat, 0.f, -10.f * s};
        // One s raises the left arm as it lowers the right: at s = 1 they stand at 160 and 70
        // degrees.
        e[kLeftUpperArm] = {-20.f, 0.f, -(115.f + 45.f * s)};
        e[kRightUpperArm] = {-20.f, 0.f, 115.f - 45.f * s};
        e[kLeftLowerArm] = {0.f, 0.f, -(25.f + 20.f * s)};
        e[kRightLowerArm] = {0.f, 0.f, 25.f - 20.f * s};
        e[kLeftUpperLeg] = {-25.f * std::max(0.f, s), 0.f, -8.f - 6.f * std::max(0.f, s)};
        e[kRightUpperLeg] = {-25.f * std::max(0.f, -s), 0.f, 8.f + 6.f * std::max(0.f, -s)};
        e[kLeftLowerLeg] = {40.f * std::max(0.f, s), 0.f, 0.f};
        e[kRightLowerLeg] = {40.f * std::max(0.f, -s), 0.f, 0.f};
        break;
    }
    case RigMotion::Win: {
        // Arms up in a V, hopping for joy.
        float hop = std::fabs(std::sin(kTau * 0.8f * t));
        p.pelvis.y = 0.09f * hop;
        p.squash = 1.f - wobble * std::pow(1.f - hop, 4.f) + 0.4f * wobble * hop;
        e[kLeftUpperArm] = {-8.f, 0.f, -(150.f + 10.f * hop)};
        e[kRightUpperArm] = {-8.f, 0.f, 150.f + 10.f * hop};
        e[kLeftLowerArm] = {0.f, 0.f, -10.f};
        e[kRightLowerArm] = {0.f, 0.f, 10.f};
        e[kHead] = {-14.f, 0.f, 6.f * std::sin(kTau * 0.4f * t)};
        e[kLeftUpperLeg] = {-30.f * hop, 0.f, -6.f};
        e[kRightUpperLeg] = {-30.f * hop, 0.f, 6.f};
        e[kLeftLowerLeg] = {55.f * hop, 0.f, 0.f};
        e[kRightLowerLeg] = {55.f * hop, 0.f, 0.f};
        break;
    }
    case RigMotion::Fail: {
        // Slumped and sighing.
        float k = Smooth(t / 0.5f);
        float sigh = Wave(t, 3.2f);
        // k reaches 1 after 0.5 s and stays there, so the slump is held while the sigh and the
        // head sway go on.
        p.pelvis.y = -0.05f * k;
        p.squash = 1.f - 0.05f * k + 0.015f * sigh;
        e[kUpperTorso] = {26.f * k + 3.f * sigh, 0.f, 0.f};
        e[kHead] = {30.f * k, 0.f, 5.f * k * Wave(t, 4.f)};
        e[kLeftUpperArm] = {-18.f * k, 0.f, -3.f};
        e[kRightUpperArm] = {-18.f * k, 0.f, 3.f};
        e[kLeftLowerArm] = {-10.f, 0.f, 0.f};
        e[kRightLowerArm] = {-10.f, 0.f, 0.f};
        e[kLeftUpperLeg] = {-22.f * k, 0.f, -4.f};
        e[kRightUpperLeg] = {-22.f * k, 0.f, 4.f};
        e[kLeftLowerLeg] = {38.f * k, 0.f, 0.f};
        e[kRightLowerLeg] = {38.f * k, 0.f, 0.f};
        break;
    }
    }
    return p;
}

// Apply uses the result without a null check, so each value below kJointCount needs a case here.
Ref<Transform>* ProceduralRig::JointRef(int j) {
    switch (j) {
    case kHead: return &head;
    case kUpperTorso: return &upperTorso;
    case kLeftUpperArm: return &leftUpperArm;
    case kLeftLowerArm: return &leftLowerArm;
    case kRightUpperArm: return &rightUpperArm;
    case kRightLowerArm: return &rightLowerArm;
    case kLeftUpperLeg: return &leftUpperLeg;
    case kLeftLowerLeg: return &leftLowerLeg;
    case kRightUpperLeg: return &rightUpperLeg;
    case kRightLowerLeg: return &rightLowerLeg;
    default: return nullptr;
    }
}

Animator* ProceduralRig::FindAnimator() {
    // An assigned reference wins. A found animator is stored in the same field, which spares the
    // hierarchy walk on later frames; a failed search is not stored, so an animator added later is
    // still picked up.
    if (Animator* a = animator.get()) return a;
    GameObject* go = gameObject();
    if (!go) return nullptr;
    if (Animator* a = go->GetComponentInParent<Animator>()) {
        animator = a;
        return a;
    }
    return nullptr;
}

void ProceduralRig::Apply(const Pose& p) {
    Transform* self = transform();
    Transform* torso = upperTorso.get();
    for (int j = 0; j < kJointCount; ++j) {
        Transform* t = JointRef(j)->get();
        if (!t || t == self) continue;
        Rest& r = rest_[j];
        // Rest values are read before this rig first writes the joint, and again when the slot
        // points to another transform. Starting from them each frame, instead of from the current
        // values, keeps offsets from adding up.
        if (r.of.get() != t) {
            r.of = t;
            r.pos = t->localPosition();
            r.rot = t->localRotation();
            r.scale = t->localScale();
        }
        Vector3 pos = r.pos;
        // The pelvis moves the torso, and the legs unless they already hang from the torso.
        bool pelvisJoint = j == kUpperTorso ||
                           ((j == kLeftUpperLeg || j == kRightUpperLeg) && !(torso && t->IsChildOf(torso)));
        // A leg below the torso in the hierarchy already moves with it; adding the offset again
        // would apply the crawl's -0.2 about twice.
        if (pelvisJoint) pos += p.pelvis;
        t->SetLocalPosition(pos);
        t->SetLocalRotation(r.rot * math::Euler(p.euler[j]));
        if (j == kUpperTorso) {
            // sq * side * side is 1, which keeps the volume: 0.93 tall gives 1.037 wide. The 0.5
            // floor keeps a large wobble from sending zero or less into the root and limits side
            // to 1.414.
            float sq = std::max(p.squash, 0.5f);
            float side = 1.f / std::sqrt(sq);
            t->SetLocalScale(r.scale * Vector3(side, sq, side));
        }
    }
}

void ProceduralRig::LateUpdate() {
    Animator* anim = FindAnimator();
    std::string state;
    float time = 0.f;
    uint64_t version = 0;
    if (anim) {
        state = anim->currentState();
        time = anim->stateTime();
        version = anim->stateVersion();
    } else {
        // Warned once per component, since this branch runs every frame while no animator is
        // found. The version stays 0 here, so repeated idle frames start no fade.
        if (!warnedNoAnimator_) {
            warnedNoAnimator_ = true;
            GameObject* go = gameObject();
            Log::Warning(Str("ProceduralRig '", go ? go->path() : std::string("?"),
                             "': no animator on the object or above it; posing idle"));
        }
        state = "Idle";
        time = float(Time::time);
    }

    // A new state entry cross-fades from where the previous state was, carried on in its own time.
    if (seen_ && version != version_) {
        // Must run before motion_ is overwritten below. On the first frame seen_ is false, as
        // there is nothing to fade from. Re-entering the same state fades too, because the version
        // decides, not the name. With blendTime 0 the new pose snaps in.
        fromMotion_ = motion_;
        fromTime_ = lastTime_;
        blending_ = blendTime > 0.f;
    }
    seen_ = true;
    version_ = version;
    motion_ = MotionFor(state);

    Pose pose = Evaluate(motion_, time);
    if (blending_) {
        // The new state's own time measures the fade, so it slows with animator speed. After
        // leaving a state at 2 s, 0.05 s into the next one gives w = 0.417 and a weight of 0.376,
        // with the old motion evaluated at 2.05 s.
        float w = time / blendTime;
        if (w >= 1.f)
            blending_ = false;
        else
            pose = Blend(Evaluate(fromMotion_, fromTime_ + time), pose, Smooth(w));
    }
    Apply(pose);
    lastTime_ = time;
    RaiseFootContacts(time);
}

// A contact at every half stride (sin of the stride phase crossing zero); even ones are the left foot's.
void ProceduralRig::RaiseFootContacts(float time) {
    // -1 means no previous count. A fade or another motion drops the count, so the first frame of
    // pure running only sets it and raises nothing.
    if (motion_ != RigMotion::Run || blending_) {
        strideHalf_ = -1;
        return;
    }
    // With strideRate 1.6 a half stride lasts 0.3125 s: time 0.30 gives 0, 0.32 gives 1 and raises
    // the right foot, 0.63 gives 2 and raises the left. A frame that spans several half strides
    // raises one event, for the last.
    long half = long(std::floor(2.f * strideRate * time));
    if (strideHalf_ >= 0 && half != strideHalf_) (half % 2 == 0 ? onLeftFootDown : onRightFootDown).Invoke();
    strideHalf_ = half;
}

}  // namespace jd
