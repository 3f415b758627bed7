/*
 * Paints the UI items, a toast message and a flash along the screen edges into an ImGui draw list.
 * PaintUI walks the items in order, flips each rect to ImGui's top-left origin, marks stencil
 * changes and hands the item to the text or the image path. Images are built from vector
 * primitives by DrawShape, with clipping or a fan of triangles for partial fills. Text goes
 * through LayoutLines and a face chosen by UIFonts, so Load has to run before any text can appear.
 * Later primitives cover earlier ones, so the order of calls inside an icon is part of its look.
 */
#include "platform/backend/sdl_gl/ui_paint.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "platform/core/log.hpp"
#include "platform/math/math.hpp"

namespace jd::gfx {

namespace {


// alphaScale fades one layer of an icon without building a second colour: an alpha of 1 with a
// scale of 0.35 gives 0.35. Clamping comes after the product.
ImU32 U32(const Color& c, float alphaScale = 1.f) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, math::Clamp01(c.a * alphaScale)));
}
// Scales brightness and leaves alpha alone, so a shaded part fades together with the rest of its
// icon. Factors below 1 darken.
Color Shade(const Color& c, float k) {
    return {math::Clamp01(c.r * k), math::Clamp01(c.g * k), math::Clamp01(c.b * k), c.a};
}
// Moves each channel the fraction t of its way to white: 0.4 with t 0.5 becomes 0.7. Nothing is
// clamped, so the result stays in range only when c and t are within 0..1.
Color Lighten(const Color& c, float t) {
    return {c.r + (1.f - c.r) * t, c.g + (1.f - c.g) * t, c.b + (1.f - c.b) * t, c.a};
}
// Takes nothing but the alpha from c. The outline is the same dark tone for every tint.
Color Outline(const Color& c) { return {0.12f, 0.1f, 0.22f, c.a * 0.85f}; }

ImVec2 operator+(ImVec2 a, ImVec2 b) { return {a.x + b.x, a.y + b.y}; }
ImVec2 operator*(ImVec2 a, float k) { return {a.x * k, a.y * k}; }

// A square box centred in a rect: icons keep their aspect.
struct Box {
    ImVec2 c;
    float s;  // half size
    // Maps icon coordinates, -1..1 on both axes with y pointing down, to pixels. With c at (100,
    // 50) and s 20, P(0.5, -1) is (110, 30). Values beyond 1 are legal and land outside the box.
    ImVec2 P(float x, float y) const { return {c.x + x * s, c.y + y * s}; }
};

// Works only when the whole outline can be seen from pts[0], because each triangle starts there.
// The caller has to order the points to suit.
void FillConcave(ImDrawList& dl, const ImVec2* pts, int n, ImU32 col) {
    // Fan from the first point, then an anti-aliased outline to smooth the edges.
    ImDrawListFlags keep = dl.Flags;
    // With anti-aliasing on, each triangle would get its own soft fringe and the shared edges
    // would show as seams. The old flags go back before the polyline, which needs its smoothing.
    dl.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    for (int i = 1; i + 1 < n; ++i) dl.AddTriangleFilled(pts[0], pts[i], pts[i + 1], col);
    dl.Flags = keep;
    dl.AddPolyline(pts, n, col, ImDrawFlags_Closed, 1.f);
}

void Star(ImDrawList& dl, const Box& b, const Color& col) {
    ImVec2 outer[5], inner[5];
    for (int i = 0; i < 5; ++i) {
        // With y down, -pi/2 points up, so the first tip is at the top and the others follow 72
        // degrees apart. The inner points sit halfway between tips, at 0.45 of the radius. The
        // 0.08 lowers the star so that it looks centred.
        float a = -math::kPi / 2 + float(i) * 2.f * math::kPi / 5.f;
        outer[i] = b.P(std::cos(a), std::sin(a) + 0.08f);
        float ai = a + math::kPi / 5.f;
        inner[i] = b.P(0.45f * std::cos(ai), 0.45f * std::sin(ai) + 0.08f);
    }
    ImU32 c = U32(col);
    ImDrawListFlags keep = dl.Flags;
    dl.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    dl.AddConvexPolyFilled(inner, 5, c);
    // The inner points form a convex pentagon, and each tip is a triangle on one of its sides.
    // inner[(i + 4) % 5] is the point just before the tip: for tip 0 these are inner 4 and inner
    // 0.
    for (int i = 0; i < 5; ++i) dl.AddTriangleFilled(inner[(i + 4) % 5], outer[i], inner[i], c);
    dl.Flags = keep;
    ImVec2 rim[10];
    for (int i = 0; i < 5; ++i) {
        // Tips and notches alternate so the rim runs around the outline. It also hides the hard
        // edges left by filling without anti-aliasing.
        rim[2 * i] = outer[i];
        rim[2 * i + 1] = inner[i];
    }
    dl.AddPolyline(rim, 10, U32(Shade(col, 0.8f)), ImDrawFlags_Closed, std::max(1.f, b.s * 0.06f));
}

// The facets are painted over one full silhouette and share its corner coordinates, so a change to
// one corner has to be repeated in the facets that use it. The lower left facet is simply the base
// colour left uncovered.
void Gem(ImDrawList& dl, const Box& b, const Color& col) {
    ImVec2 outline[5] = {b.P(-0.55f, -0.7f), b.P(0.55f, -0.7f), b.P(1.f, -0.2f), b.P(0.f, 0.95f), b.P(-1.f, -0.2f)};
    dl.AddConvexPolyFilled(outline, 5, U32(col));
    ImVec2 crown[4] = {b.P(-0.55f, -0.7f), b.P(0.55f, -0.7f), b.P(1.f, -0.2f), b.P(-1.f, -0.2f)};
    dl.AddConvexPolyFilled(crown, 4, U32(Lighten(col, 0.35f)));
    ImVec2 table[4] = {b.P(-0.3f, -0.7f), b.P(0.3f, -0.7f), b.P(0.45f, -0.2f), b.P(-0.45f, -0.2f)};
    dl.AddConvexPolyFilled(table, 4, U32(Lighten(col, 0.6f)));
    dl.AddTriangleFilled(b.P(-0.45f, -0.2f), b.P(0.45f, -0.2f), b.P(0.f, 0.95f), U32(Shade(col, 0.82f)));
    dl.AddTriangleFilled(b.P(0.45f, -0.2f), b.P(1.f, -0.2f), b.P(0.f, 0.95f), U32(Shade(col, 0.68f)));
    dl.AddPolyline(outline, 5, U32(Shade(col, 0.55f)), ImDrawFlags_Closed, std::max(1.f, b.s * 0.05f));
    dl.AddCircleFilled(b.P(-0.5f, -0.45f), b.s * 0.09f, U32({1, 1, 1, col.a * 0.9f}), 10);
}

void Arrow(ImDrawList& dl, const Box& b, const Color& col) {
    ImVec2 pts[7] = {b.P(-0.85f, -0.24f), b.P(0.1f, -0.24f), b.P(0.1f, -0.7f), b.P(0.9f, 0.f),
                     b.P(0.1f, 0.7f),     b.P(0.1f, 0.24f),  b.P(-0.85f, 0.24f)};
    // Reorders the outline to start at the arrow's tip, the point from which all of it is visible.
    // Fanned from the tail corner pts[0], the triangles would spill over the notches behind the
    // head.
    ImVec2 fan[7] = {pts[3], pts[4], pts[5], pts[6], pts[0], pts[1], pts[2]};
    FillConcave(dl, fan, 7, U32(col));
}

void Gear(ImDrawList& dl, const Box& b, const Color& col) {
    ImU32 c = U32(col);
    // The stroke is centred on its radius, so the body covers 0.42 to 0.78 of the box and leaves
    // the hole open. Teeth begin at 0.65, inside that band, so no gap shows.
    dl.AddCircle(b.c, b.s * 0.6f, c, 40, b.s * 0.36f);
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * math::kPi / 4.f;
        // d points outward along the tooth and n is at right angles to it. The half width falls
        // from w at the root to 0.8 w at the outer end, which gives the taper.
        ImVec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
        float w = 0.17f, r0 = 0.65f, r1 = 1.f;
        ImVec2 q[4] = {b.c + (d * r0 + n * w) * b.s, b.c + (d * r1 + n * (w * 0.8f)) * b.s,
                       b.c + (d * r1 + n * (-w * 0.8f)) * b.s, b.c + (d * r0 + n * -w) * b.s};
        dl.AddConvexPolyFilled(q, 4, c);
    }
}

void Restart(ImDrawList& dl, const Box& b, const Color& col) {
    ImU32 c = U32(col);
    // The arc starts 63 degrees above the right-hand direction and sweeps 279 degrees clockwise on
    // screen, leaving an 81 degree gap for the arrow head.
    float r = b.s * 0.62f, a0 = -math::kPi * 0.35f, a1 = a0 + math::kPi * 1.55f;
    dl.PathArcTo(b.c, r, a0, a1, 32);
    dl.PathStroke(c, 0, b.s * 0.24f);
    // The head sits at the arc's start and points along it, backwards (counter-clockwise on screen).
    ImVec2 tip(b.c.x + std::cos(a0) * r, b.c.y + std::sin(a0) * r);
    // The tangent is the direction of falling angle, out of the arc and into the gap. The out
    // vector is the radius, which spreads the base of the head to both sides of the stroke.
    ImVec2 tangent(std::sin(a0), -std::cos(a0)), out(std::cos(a0), std::sin(a0));
    float h = b.s * 0.36f;
    // The base is pulled back by a tenth of h so it overlaps the stroke's end. Starting exactly at
    // the end could leave a hairline between them.
    dl.AddTriangleFilled(tip + out * h + tangent * (-0.1f * h), tip + out * -h + tangent * (-0.1f * h),
                         tip + tangent * (1.1f * h), c);
}

void Shop(ImDrawList& dl, const Box& b, const Color& col) {
    // From pi to 2 pi is the upper half circle when y points down. The handle comes first so that
    // the bag covers its ends.
    dl.PathArcTo(b.P(0.f, -0.3f), b.s * 0.42f, math::kPi, 2.f * math::kPi, 20);
    dl.PathStroke(U32(Shade(col, 0.85f)), 0, b.s * 0.14f);
    dl.AddRectFilled(b.P(-0.78f, -0.32f), b.P(0.78f, 0.95f), U32(col), b.s * 0.18f);
    dl.AddRectFilled(b.P(-0.78f, -0.32f), b.P(0.78f, -0.12f), U32(Shade(col, 0.85f)), b.s * 0.18f,
                     ImDrawFlags_RoundCornersTop);
    dl.AddCircleFilled(b.P(-0.35f, 0.05f), b.s * 0.08f, U32(Shade(col, 0.6f)), 10);
    dl.AddCircleFilled(b.P(0.35f, 0.05f), b.s * 0.08f, U32(Shade(col, 0.6f)), 10);
}

// Only adds points to the draw list's current path. The caller must fill it next, which also
// empties it for the following shape. Each curve starts at the last point added, so the order of
// these calls is fixed. k scales about the box centre, which lets Shield draw a rim at 1 and a
// face at 0.78 from the same outline.
void ShieldPath(ImDrawList& dl, const Box& b, float k) {
    dl.PathLineTo(b.P(-0.82f * k, -0.78f * k));
    dl.PathLineTo(b.P(0.f, -0.98f * k));
    dl.PathLineTo(b.P(0.82f * k, -0.78f * k));
    dl.PathLineTo(b.P(0.82f * k, 0.05f * k));
    dl.PathBezierQuadraticCurveTo(b.P(0.72f * k, 0.7f * k), b.P(0.f, 1.f * k), 10);
    dl.PathBezierQuadraticCurveTo(b.P(-0.72f * k, 0.7f * k), b.P(-0.82f * k, 0.05f * k), 10);
}

void Shield(ImDrawList& dl, const Box& b, const Color& col) {
    ShieldPath(dl, b, 1.f);
    dl.PathFillConvex(U32(Shade(col, 0.8f)));
    ShieldPath(dl, b, 0.78f);
    dl.PathFillConvex(U32(col));
    dl.AddRectFilled(b.P(-0.08f, -0.55f), b.P(0.08f, 0.55f), U32(Lighten(col, 0.45f)), b.s * 0.05f);
    dl.AddRectFilled(b.P(-0.45f, -0.2f), b.P(0.45f, -0.04f), U32(Lighten(col, 0.45f)), b.s * 0.05f);
}

void Knob(ImDrawList& dl, const Box& b, const Color& col) {
    // The shadow is larger than the knob and shifted down, so it reaches 1.08 and leaves the box a
    // little at the bottom.
    dl.AddCircleFilled(b.P(0.f, 0.1f), b.s * 0.98f, U32({0.05f, 0.05f, 0.15f, col.a * 0.3f}), 40);
    dl.AddCircleFilled(b.c, b.s * 0.92f, U32(col), 40);
    dl.AddCircle(b.c, b.s * 0.8f, U32(Shade(col, 0.86f)), 40, b.s * 0.12f);
    dl.AddCircleFilled(b.P(-0.25f, -0.3f), b.s * 0.22f, U32(Lighten(col, 0.6f), 0.6f), 16);
}

void Hand(ImDrawList& dl, const Box& b, const Color& col) {
    struct Part {
        float x0, y0, x1, y1, r;
    };
    // Index finger up, the others folded, thumb to the left.
    static constexpr Part kParts[] = {
        {-0.5f, -0.98f, -0.14f, 0.2f, 0.18f},  // index finger
        {-0.58f, -0.08f, 0.52f, 0.88f, 0.26f}, // palm
        {-0.16f, -0.36f, 0.14f, 0.16f, 0.15f}, // middle
        {0.12f, -0.28f, 0.4f, 0.2f, 0.14f},    // ring
        {0.36f, -0.16f, 0.62f, 0.28f, 0.13f},  // little
        {-0.86f, 0.02f, -0.36f, 0.42f, 0.2f},  // thumb
    };
    float o = b.s * 0.08f;
    // All outlines go down before any fill. Done part by part, the outline of a later finger would
    // cut across the palm; this way it shows only around the joined silhouette.
    for (auto& p : kParts)
        dl.AddRectFilled(ImVec2(b.c.x + p.x0 * b.s - o, b.c.y + p.y0 * b.s - o),
                         ImVec2(b.c.x + p.x1 * b.s + o, b.c.y + p.y1 * b.s + o), U32(Outline(col)), p.r * b.s + o);
    for (auto& p : kParts)
        dl.AddRectFilled(b.P(p.x0, p.y0), b.P(p.x1, p.y1), U32(col), p.r * b.s);
    // Repeats the palm's lower edge at 0.88 to lay a darker strip on it. Move both together.
    dl.AddRectFilled(b.P(-0.2f, 0.62f), b.P(0.4f, 0.88f), U32(Shade(col, 0.9f)), b.s * 0.12f,
                     ImDrawFlags_RoundCornersBottom);
}

// Item and control icons. Each draws in its own colours, multiplied by the image's tint, so a white tint
// shows the item as it is and a pale one (a locked item) shows it faded.
Color Tint(const Color& own, const Color& tint) {
    return {own.r * tint.r, own.g * tint.g, own.b * tint.b, own.a * tint.a};
}
// Shared by the icons, so one edit changes several: kSteel colours the helmet, chest plate,
// shoulder pads, sword and hammer.
const Color kInk{0.13f, 0.12f, 0.17f, 1}, kGold{1.f, 0.78f, 0.15f, 1}, kRed{0.93f, 0.2f, 0.27f, 1},
    kWhite{0.97f, 0.97f, 0.97f, 1}, kSteel{0.74f, 0.78f, 0.85f, 1}, kWood{0.6f, 0.37f, 0.18f, 1},
    kPink{1.f, 0.45f, 0.72f, 1}, kPurple{0.55f, 0.32f, 0.92f, 1}, kCyan{0.15f, 0.8f, 0.92f, 1},
    kOrange{1.f, 0.56f, 0.12f, 1}, kJelly{0.35f, 0.88f, 0.42f, 1};

// A quad along the segment a..b, `w` wide (in box units).
void Bar(ImDrawList& dl, const Box& b, ImVec2 a, ImVec2 c, float w, ImU32 col) {
    float dx = c.x - a.x, dy = c.y - a.y, l = std::sqrt(dx * dx + dy * dy);
    // A segment of no length has no direction, and the division below would give NaN corners.
    if (l <= 0.f) return;
    // The normal is the direction turned by 90 degrees and cut to half the width. From (0, 0) to
    // (1, 0) with w 0.2 it is (0, 0.1), so the corners lie at y 0.1 and -0.1.
    float nx = -dy / l * w * 0.5f, ny = dx / l * w * 0.5f;
    ImVec2 q[4] = {b.P(a.x + nx, a.y + ny), b.P(c.x + nx, c.y + ny), b.P(c.x - nx, c.y - ny), b.P(a.x - nx, a.y - ny)};
    dl.AddConvexPolyFilled(q, 4, col);
}

// Unlike Bar, this takes its centre and radii in pixels, so callers convert with the box first. A
// thickness above zero strokes the outline; otherwise the shape is filled.
void Ellipse(ImDrawList& dl, ImVec2 c, float rx, float ry, ImU32 col, float thickness) {
    ImVec2 pts[40];
    for (int i = 0; i < 40; ++i) {
        float a = float(i) * 2.f * math::kPi / 40.f;
        pts[i] = ImVec2(c.x + std::cos(a) * rx, c.y + std::sin(a) * ry);
    }
    if (thickness > 0.f) dl.AddPolyline(pts, 40, col, ImDrawFlags_Closed, thickness);
    else dl.AddConvexPolyFilled(pts, 40, col);
}

// The upper half of an ellipse, filled (a dome or cap).
void Dome(ImDrawList& dl, ImVec2 c, float rx, float ry, ImU32 col) {
    ImVec2 pts[21];
    // Twenty steps need 21 points, so both ends of the half turn land on the diameter and the
    // closing edge is a flat base. The centre passed in is therefore the middle of the base, not
    // of the dome.
    for (int i = 0; i <= 20; ++i) {
        float a = math::kPi + float(i) * math::kPi / 20.f;
        pts[i] = ImVec2(c.x + std::cos(a) * rx, c.y + std::sin(a) * ry);
    }
    dl.AddConvexPolyFilled(pts, 21, col);
}

// Highlights stay white whatever the tint's colour and follow only its alpha, so they fade with
// the icon.
void Shine(ImDrawList& dl, const Box& b, float x, float y, float r, const Color& tint) {
    dl.AddCircleFilled(b.P(x, y), b.s * r, U32({1, 1, 1, 0.55f * tint.a}), 12);
}

void NoneIcon(ImDrawList& dl, const Box& b, const Color& t) {
    ImU32 c = U32(Tint({0.62f, 0.62f, 0.7f, 1}, t));
    dl.AddCircle(b.c, b.s * 0.75f, c, 40, b.s * 0.16f);
    // The bar's ends are 0.53 times the square root of 2, about 0.75, from the centre. That is the
    // ring's radius, so they end inside its stroke.
    Bar(dl, b, {-0.53f, 0.53f}, {0.53f, -0.53f}, 0.16f, c);
}

void TopHat(ImDrawList& dl, const Box& b, const Color& t) {
    dl.AddRectFilled(b.P(-0.5f, -0.85f), b.P(0.5f, 0.5f), U32(Tint(kInk, t)), b.s * 0.1f);
    dl.AddRectFilled(b.P(-0.5f, 0.16f), b.P(0.5f, 0.38f), U32(Tint(kRed, t)));
    // The brim comes after the body and the band and covers the body's rounded lower corners.
    dl.AddRectFilled(b.P(-0.95f, 0.44f), b.P(0.95f, 0.66f), U32(Tint(kInk, t)), b.s * 0.11f);
    dl.AddRectFilled(b.P(-0.36f, -0.72f), b.P(-0.24f, 0.08f), U32({1, 1, 1, 0.22f * t.a}), b.s * 0.05f);
}

void Crown(ImDrawList& dl, const Box& b, const Color& t) {
    ImU32 g = U32(Tint(kGold, t));
    dl.AddRectFilled(b.P(-0.8f, -0.05f), b.P(0.8f, 0.65f), g, b.s * 0.06f);
    // The spikes reach down to 0.05 while the band starts at -0.05. This overlap joins them
    // without a gap.
    dl.AddTriangleFilled(b.P(-0.92f, -0.62f), b.P(-0.8f, 0.05f), b.P(-0.25f, 0.05f), g);
    dl.AddTriangleFilled(b.P(0.f, -0.86f), b.P(-0.38f, 0.05f), b.P(0.38f, 0.05f), g);
    dl.AddTriangleFilled(b.P(0.92f, -0.62f), b.P(0.25f, 0.05f), b.P(0.8f, 0.05f), g);
    for (ImVec2 tip : {ImVec2(-0.92f, -0.62f), ImVec2(0.f, -0.86f), ImVec2(0.92f, -0.62f)})
        dl.AddCircleFilled(b.P(tip.x, tip.y), b.s * 0.11f, g, 12);
    dl.AddRectFilled(b.P(-0.8f, 0.4f), b.P(0.8f, 0.52f), U32(Tint(Shade(kGold, 0.8f), t)));
    dl.AddCircleFilled(b.P(0.f, 0.2f), b.s * 0.15f, U32(Tint(kRed, t)), 14);
    Shine(dl, b, -0.05f, 0.15f, 0.05f, t);
}

void Shades(ImDrawList& dl, const Box& b, const Color& t) {
    ImU32 c = U32(Tint(kInk, t));
    Bar(dl, b, {-0.95f, -0.2f}, {0.95f, -0.2f}, 0.12f, c);
    for (float s : {-1.f, 1.f}) {
        dl.AddRectFilled(b.P(s < 0 ? -0.9f : 0.1f, -0.28f), b.P(s < 0 ? -0.1f : 0.9f, 0.32f), c, b.s * 0.26f);
        // The lenses mirror each other but their glints do not: each starts 0.18 in from its own
        // lens's left edge, as if lit from one side.
        dl.AddRectFilled(b.P(s < 0 ? -0.72f : 0.28f, -0.14f), b.P(s < 0 ? -0.52f : 0.48f, -0.02f),
                         U32({1, 1, 1, 0.5f * t.a}), b.s * 0.05f);
    }
}

void Headphones(ImDrawList& dl, const Box& b, const Color& t) {
    dl.PathArcTo(b.P(0.f, 0.1f), b.s * 0.72f, math::kPi, 2.f * math::kPi, 28);
    dl.PathStroke(U32(Tint(kPurple, t)), 0, b.s * 0.17f);
    for (float s : {-1.f, 1.f}) {
        float x = s * 0.72f;
        // The band ends at x -0.72 and 0.72, height 0.1. The cups use the same x and begin at
        // -0.05, so they cover both ends.
        dl.AddRectFilled(b.P(x - 0.24f, -0.05f), b.P(x + 0.24f, 0.72f), U32(Tint(kPink, t)), b.s * 0.2f);
        dl.AddRectFilled(b.P(x - 0.1f, 0.05f), b.P(x + 0.1f, 0.6f), U32(Tint(Shade(kPink, 0.8f), t)), b.s * 0.08f);
    }
}

void Halo(ImDrawList& dl, const Box& b, const Color& t) {
    // A wide gold ring with a thin pale one on top, slightly higher and smaller, makes the band
    // look round and lit from above.
    Ellipse(dl, b.P(0.f, 0.05f), b.s * 0.85f, b.s * 0.38f, U32(Tint(kGold, t)), b.s * 0.2f);
    Ellipse(dl, b.P(0.f, 0.0f), b.s * 0.8f, b.s * 0.32f, U32(Tint(Lighten(kGold, 0.5f), t)), b.s * 0.05f);
    for (ImVec2 p : {ImVec2(0.75f, -0.6f), ImVec2(-0.7f, 0.65f)}) {
        // Two triangles on a shared base of 0.12 make one sparkle, a narrow diamond 0.4 tall.
        dl.AddTriangleFilled(b.P(p.x, p.y - 0.2f), b.P(p.x - 0.06f, p.y), b.P(p.x + 0.06f, p.y), U32(Tint(kGold, t)));
        dl.AddTriangleFilled(b.P(p.x, p.y + 0.2f), b.P(p.x - 0.06f, p.y), b.P(p.x + 0.06f, p.y), U32(Tint(kGold, t)));
    }
}

void PartyHat(ImDrawList& dl, const Box& b, const Color& t) {
    ImVec2 top(0.f, -0.75f);
    // Gives the hat's edge at height y, so that the stripes follow the slope. The half width grows
    // from 0 at the tip (-0.75) to 0.62 at the rim (0.75); at y 0.3 it is 0.62 * 1.05 / 1.5, about
    // 0.43.
    auto side = [&](float y, float s) { return ImVec2(top.x + s * 0.62f * (y - top.y) / 1.5f, y); };
    dl.AddTriangleFilled(b.P(top.x, top.y), b.P(-0.62f, 0.75f), b.P(0.62f, 0.75f), U32(Tint(kPink, t)));
    for (float y0 : {-0.25f, 0.3f}) {
        ImVec2 a = side(y0, -1), c = side(y0 + 0.22f, -1), d = side(y0 + 0.22f, 1), e = side(y0, 1);
        ImVec2 q[4] = {b.P(a.x, a.y), b.P(e.x, e.y), b.P(d.x, d.y), b.P(c.x, c.y)};
        dl.AddConvexPolyFilled(q, 4, U32(Tint(kCyan, t)));
    }
    dl.AddRectFilled(b.P(-0.7f, 0.7f), b.P(0.7f, 0.86f), U32(Tint(kCyan, t)), b.s * 0.08f);
    dl.AddCircleFilled(b.P(top.x, top.y - 0.05f), b.s * 0.17f, U32(Tint(kWhite, t)), 14);
}

// A jelly character's head and body, the base of the skin icons.
void Figure(ImDrawList& dl, const Box& b, const Color& t, bool eyes = true) {
    ImU32 c = U32(Tint(kJelly, t));
    // The body starts at 0.02 and the head ends at 0.08, so the two overlap into one figure.
    // Costumes build on these sizes: parts behind the figure are drawn before this call, parts
    // worn on it after.
    dl.AddRectFilled(b.P(-0.52f, 0.02f), b.P(0.52f, 1.f), c, b.s * 0.4f);
    dl.AddCircleFilled(b.P(0.f, -0.42f), b.s * 0.5f, c, 32);
    Shine(dl, b, -0.2f, -0.62f, 0.1f, t);
    if (!eyes) return;
    for (float s : {-1.f, 1.f}) {
        dl.AddCircleFilled(b.P(s * 0.18f, -0.42f), b.s * 0.11f, U32(Tint(kWhite, t)), 12);
        dl.AddCircleFilled(b.P(s * 0.18f, -0.4f), b.s * 0.055f, U32(Tint(kInk, t)), 10);
    }
}

void PlainSkin(ImDrawList& dl, const Box& b, const Color& t) { Figure(dl, b, t); }

void Tuxedo(ImDrawList& dl, const Box& b, const Color& t) {
    Figure(dl, b, t);
    // Slightly wider than the body, 0.56 against 0.52, so no jelly shows along the sides. The
    // shirt and the bow tie then go on top.
    dl.AddRectFilled(b.P(-0.56f, 0.08f), b.P(0.56f, 1.f), U32(Tint(kInk, t)), b.s * 0.36f, ImDrawFlags_RoundCornersTop);
    dl.AddTriangleFilled(b.P(-0.24f, 0.1f), b.P(0.24f, 0.1f), b.P(0.f, 0.78f), U32(Tint(kWhite, t)));
    dl.AddTriangleFilled(b.P(0.f, 0.2f), b.P(-0.22f, 0.08f), b.P(-0.22f, 0.32f), U32(Tint(kRed, t)));
    dl.AddTriangleFilled(b.P(0.f, 0.2f), b.P(0.22f, 0.08f), b.P(0.22f, 0.32f), U32(Tint(kRed, t)));
}

void Hero(ImDrawList& dl, const Box& b, const Color& t) {
    // The cape hangs behind, so it has to be painted before the figure. Only its flared sides stay
    // visible.
    ImVec2 cape[4] = {b.P(-0.45f, 0.05f), b.P(0.45f, 0.05f), b.P(0.9f, 1.f), b.P(-0.9f, 1.f)};
    dl.AddConvexPolyFilled(cape, 4, U32(Tint(kRed, t)));
    Figure(dl, b, t);
    dl.AddCircleFilled(b.P(0.f, 0.42f), b.s * 0.22f, U32(Tint(kGold, t)), 16);
    dl.AddRectFilled(b.P(-0.52f, 0.72f), b.P(0.52f, 0.82f), U32(Tint(kGold, t)));
}

void Pirate(ImDrawList& dl, const Box& b, const Color& t) {
    Figure(dl, b, t);
    Dome(dl, b.P(0.f, -0.48f), b.s * 0.54f, b.s * 0.46f, U32(Tint(kRed, t)));
    dl.AddCircleFilled(b.P(0.5f, -0.5f), b.s * 0.12f, U32(Tint(kRed, t)), 10);
    Bar(dl, b, {-0.45f, -0.65f}, {0.45f, -0.25f}, 0.06f, U32(Tint(kInk, t)));
    // The patch is larger than the eye beneath it, 0.15 against 0.11, and hides it completely. The
    // strap above runs through the same spot.
    dl.AddCircleFilled(b.P(0.18f, -0.4f), b.s * 0.15f, U32(Tint(kInk, t)), 14);
}

void Explorer(ImDrawList& dl, const Box& b, const Color& t) {
    Figure(dl, b, t);
    Bar(dl, b, {-0.45f, 0.1f}, {0.45f, 0.85f}, 0.2f, U32(Tint(kGold, t)));
    // The belt goes over the sash and its buckle over the belt. At 0.54 it reaches just past the
    // body's 0.52 on both sides.
    dl.AddRectFilled(b.P(-0.54f, 0.62f), b.P(0.54f, 0.78f), U32(Tint(kWood, t)));
    dl.AddRectFilled(b.P(-0.1f, 0.6f), b.P(0.1f, 0.8f), U32(Tint(kGold, t)), b.s * 0.03f);
}

void Clown(ImDrawList& dl, const Box& b, const Color& t) {
    ImU32 wig = U32(Tint(kOrange, t));
    // The wig's curls come before the figure, so the head hides their inner halves. The nose comes
    // last to lie on the face.
    for (ImVec2 p : {ImVec2(-0.5f, -0.5f), ImVec2(0.5f, -0.5f), ImVec2(0.f, -0.85f), ImVec2(-0.3f, -0.78f), ImVec2(0.3f, -0.78f)})
        dl.AddCircleFilled(b.P(p.x, p.y), b.s * 0.26f, wig, 16);
    Figure(dl, b, t);
    dl.AddCircleFilled(b.P(0.f, -0.26f), b.s * 0.13f, U32(Tint(kRed, t)), 14);
}

void Helmet(ImDrawList& dl, const Box& b, const Color& t) {
    ImU32 horn = U32(Tint(kWhite, t));
    // The horns go first so that the dome and the gold rim cover their roots.
    dl.AddTriangleFilled(b.P(-0.55f, 0.f), b.P(-0.95f, -0.85f), b.P(-0.72f, 0.2f), horn);
    dl.AddTriangleFilled(b.P(0.55f, 0.f), b.P(0.95f, -0.85f), b.P(0.72f, 0.2f), horn);
    Dome(dl, b.P(0.f, 0.35f), b.s * 0.72f, b.s * 0.85f, U32(Tint(kSteel, t)));
    dl.AddRectFilled(b.P(-0.8f, 0.28f), b.P(0.8f, 0.5f), U32(Tint(kGold, t)), b.s * 0.08f);
    dl.AddRectFilled(b.P(-0.08f, -0.5f), b.P(0.08f, 0.3f), U32(Tint(Shade(kSteel, 0.85f), t)));
    Shine(dl, b, -0.35f, -0.15f, 0.1f, t);
}

void CapIcon(ImDrawList& dl, const Box& b, const Color& t) {
    // The peak is painted under the dome, which hides its left end. The dome sits left of centre
    // to leave room for it on the right.
    dl.AddRectFilled(b.P(-0.2f, 0.2f), b.P(0.98f, 0.42f), U32(Tint(Shade(kRed, 0.8f), t)), b.s * 0.1f);
    Dome(dl, b.P(-0.12f, 0.3f), b.s * 0.74f, b.s * 0.78f, U32(Tint(kRed, t)));
    dl.AddCircleFilled(b.P(-0.12f, -0.5f), b.s * 0.1f, U32(Tint(kWhite, t)), 10);
    Shine(dl, b, -0.45f, -0.1f, 0.1f, t);
}

void ChestPlate(ImDrawList& dl, const Box& b, const Color& t) {
    ImVec2 plate[8] = {b.P(-0.8f, -0.6f), b.P(-0.3f, -0.75f), b.P(0.f, -0.5f), b.P(0.3f, -0.75f),
                       b.P(0.8f, -0.6f), b.P(0.7f, 0.45f),  b.P(0.f, 0.9f),  b.P(-0.7f, 0.45f)};
    ImU32 c = U32(Tint(kSteel, t));
    // The neckline dips at (0, -0.5), so the plate is not convex and is fanned from a point inside
    // it instead. The modulo closes the fan from the last corner back to the first.
    for (int i = 0; i < 8; ++i) dl.AddTriangleFilled(b.P(0.f, 0.1f), plate[i], plate[(i + 1) % 8], c);
    dl.AddPolyline(plate, 8, U32(Tint(Shade(kSteel, 0.7f), t)), ImDrawFlags_Closed, b.s * 0.06f);
    dl.AddRectFilled(b.P(-0.07f, -0.45f), b.P(0.07f, 0.8f), U32(Tint(kGold, t)));
    Shine(dl, b, -0.4f, -0.3f, 0.1f, t);
}

void ShoulderPads(ImDrawList& dl, const Box& b, const Color& t) {
    dl.AddRectFilled(b.P(-0.5f, -0.1f), b.P(0.5f, 0.9f), U32(Tint(kJelly, t)), b.s * 0.35f);
    for (float s : {-1.f, 1.f}) {
        Dome(dl, b.P(s * 0.55f, 0.15f), b.s * 0.42f, b.s * 0.45f, U32(Tint(kSteel, t)));
        // The trim is 0.42 to each side of the pad's centre, the same as the dome's radius, and
        // covers its flat base. Change both together.
        dl.AddRectFilled(b.P(s * 0.55f - 0.42f, 0.1f), b.P(s * 0.55f + 0.42f, 0.22f), U32(Tint(kGold, t)));
    }
}

void Sword(ImDrawList& dl, const Box& b, const Color& t) {
    Bar(dl, b, {-0.3f, 0.3f}, {0.78f, -0.78f}, 0.24f, U32(Tint(kSteel, t)));
    Bar(dl, b, {-0.2f, 0.2f}, {0.7f, -0.7f}, 0.06f, U32(Tint(Lighten(kSteel, 0.5f), t)));
    // The guard's middle is (-0.3, 0.3), where the blade begins, and it crosses the blade at a
    // right angle. Painted after the blade, it hides the blade's end.
    Bar(dl, b, {-0.55f, 0.05f}, {-0.05f, 0.55f}, 0.16f, U32(Tint(kGold, t)));
    Bar(dl, b, {-0.35f, 0.35f}, {-0.78f, 0.78f}, 0.17f, U32(Tint(kWood, t)));
    dl.AddCircleFilled(b.P(-0.82f, 0.82f), b.s * 0.1f, U32(Tint(kGold, t)), 10);
}

void Hammer(ImDrawList& dl, const Box& b, const Color& t) {
    Bar(dl, b, {-0.75f, 0.75f}, {0.3f, -0.3f}, 0.18f, U32(Tint(kWood, t)));
    // The handle stops at (0.3, -0.3), within the head's thickness, so the head covers its end.
    Bar(dl, b, {0.05f, -0.75f}, {0.75f, -0.05f}, 0.5f, U32(Tint(kSteel, t)));
    Bar(dl, b, {0.1f, -0.6f}, {0.6f, -0.1f}, 0.1f, U32(Tint(Lighten(kSteel, 0.5f), t)));
}

void Speaker(ImDrawList& dl, const Box& b, const Color& t) {
    // The control icons use the image's colour directly, without a palette colour of their own.
    ImU32 c = U32(t);
    dl.AddRectFilled(b.P(-0.85f, -0.28f), b.P(-0.4f, 0.28f), c, b.s * 0.06f);
    ImVec2 cone[4] = {b.P(-0.45f, -0.28f), b.P(0.1f, -0.72f), b.P(0.1f, 0.72f), b.P(-0.45f, 0.28f)};
    dl.AddConvexPolyFilled(cone, 4, c);
    for (float r : {0.42f, 0.75f}) {
        // Each sound wave spans about 50 degrees above and below the horizontal, centred near the
        // cone's mouth.
        dl.PathArcTo(b.P(0.05f, 0.f), b.s * r, -math::kPi * 0.28f, math::kPi * 0.28f, 12);
        dl.PathStroke(c, 0, b.s * 0.12f);
    }
}

void Vibrate(ImDrawList& dl, const Box& b, const Color& t) {
    ImU32 c = U32(t);
    dl.AddRectFilled(b.P(-0.36f, -0.8f), b.P(0.36f, 0.8f), c, b.s * 0.14f);
    dl.AddRectFilled(b.P(-0.24f, -0.6f), b.P(0.24f, 0.5f), U32(Shade(t, 0.6f), 0.45f), b.s * 0.05f);
    dl.AddCircleFilled(b.P(0.f, 0.65f), b.s * 0.06f, U32(Shade(t, 0.6f), 0.6f), 8);
    for (float s : {-1.f, 1.f}) {
        // s mirrors the zigzag to the other side of the phone. The stroke is open, so its last
        // point is not joined to the first.
        ImVec2 z[4] = {b.P(s * 0.55f, -0.45f), b.P(s * 0.75f, -0.18f), b.P(s * 0.55f, 0.1f), b.P(s * 0.75f, 0.38f)};
        dl.AddPolyline(z, 4, c, 0, b.s * 0.1f);
    }
}

// A rewarded-video mark: a film camera with a play sign, on every button that plays an ad.
void Video(ImDrawList& dl, const Box& b, const Color& t) {
    ImU32 c = U32(t);
    dl.AddRectFilled(b.P(-0.95f, -0.55f), b.P(0.35f, 0.55f), c, b.s * 0.18f);
    ImVec2 lens[4] = {b.P(0.35f, -0.15f), b.P(0.95f, -0.5f), b.P(0.95f, 0.5f), b.P(0.35f, 0.15f)};
    dl.AddConvexPolyFilled(lens, 4, c);
    // The play sign keeps its own colour and takes only alpha from the tint, so it still stands
    // out when the camera is tinted.
    dl.AddTriangleFilled(b.P(-0.45f, -0.3f), b.P(0.05f, 0.f), b.P(-0.45f, 0.3f), U32({0.95f, 0.33f, 0.42f, t.a}));
}

// An on/off switch over the whole rect: a pill, its knob at the "on" end, and the word on the other.
void Toggle(ImDrawList& dl, ImVec2 lo, ImVec2 hi, const Color& t, bool on, const UIFonts* fonts) {
    float h = hi.y - lo.y, r = h * 0.5f;
    Color track = on ? Color(0.28f, 0.8f, 0.45f, t.a) : Color(0.7f, 0.69f, 0.78f, t.a);
    dl.AddRectFilled(ImVec2(lo.x, lo.y + h * 0.06f), ImVec2(hi.x, hi.y + h * 0.06f), U32(Shade(track, 0.75f)), r);
    dl.AddRectFilled(lo, hi, U32(track), r);
    // The knob's centre is one end radius in from the side, so it is concentric with the pill's
    // rounded end.
    ImVec2 knob(on ? hi.x - r : lo.x + r, lo.y + r);
    dl.AddCircleFilled(ImVec2(knob.x, knob.y + h * 0.05f), r * 0.8f, U32({0, 0, 0, 0.15f * t.a}), 24);
    dl.AddCircleFilled(knob, r * 0.78f, U32({1, 1, 1, t.a}), 24);
    // Without fonts the switch is still drawn, just without its word.
    ImFont* f = fonts ? fonts->Pick(h * 0.42f, true) : nullptr;
    if (!f) return;
    const char* word = on ? "ON" : "OFF";
    float px = h * 0.42f;
    ImVec2 sz = f->CalcTextSizeA(px, FLT_MAX, 0.f, word);
    // The word sits in the part of the pill the knob leaves free.
    float x0 = on ? lo.x + r * 0.3f : lo.x + 2.f * r, x1 = on ? hi.x - 2.f * r : hi.x - r * 0.3f;
    float cx = (x0 + x1) * 0.5f;
    dl.AddText(f, px, ImVec2(cx - sz.x * 0.5f, lo.y + (h - sz.y) * 0.5f), U32({1, 1, 1, t.a}), word);
}

// Draws a shape over the whole rect (rects) or its centred square (icons).
void DrawShape(ImDrawList& dl, Shape shape, ImVec2 lo, ImVec2 hi, const Color& col, float scale, const UIFonts* fonts) {
    float w = hi.x - lo.x, h = hi.y - lo.y;
    // Half of the shorter side sets the icon's size: a 200 by 80 rect gives s 40, with the icon in
    // the middle and the ends empty.
    Box b{ImVec2((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f), std::min(w, h) * 0.5f};
    switch (shape) {
        case Shape::Rect: dl.AddRectFilled(lo, hi, U32(col)); break;
        case Shape::Rounded: {
            // The radius follows the short side up to a cap that grows with the canvas scale. A
            // 300 by 100 button at scale 1 gets min(30, 44) = 30 and a lip of min(8, 12) = 8.
            float r = std::min(std::min(w, h) * 0.3f, 44.f * std::max(scale, 0.25f));
            // A darker lip along the bottom and a soft top light make it read as a casual-game button.
            float lip = std::min(h * 0.08f, 12.f * std::max(scale, 0.25f));
            // The dark base fills the whole rect and the face stops short by the lip, so the lip
            // is just the strip of base left showing.
            dl.AddRectFilled(lo, hi, U32(Shade(col, 0.72f)), r);
            dl.AddRectFilled(lo, ImVec2(hi.x, hi.y - lip), U32(col), r);
            if (h > 8.f)
                dl.AddRectFilled(ImVec2(lo.x + r * 0.5f, lo.y + h * 0.08f), ImVec2(hi.x - r * 0.5f, lo.y + h * 0.3f),
                                 U32(Lighten(col, 0.35f), 0.35f), r * 0.6f);
            break;
        }
        case Shape::Circle: dl.AddCircleFilled(b.c, b.s, U32(col), 48); break;
        // The stroke covers 0.78 to 0.98 of the radius. RadialFill uses the same two factors, so a
        // partly filled ring lines up with a full one.
        case Shape::Ring: dl.AddCircle(b.c, b.s * 0.88f, U32(col), 48, b.s * 0.2f); break;
        case Shape::Hand: Hand(dl, b, col); break;
        case Shape::Star: Star(dl, b, col); break;
        case Shape::Gem: Gem(dl, b, col); break;
        case Shape::Arrow: Arrow(dl, b, col); break;
        case Shape::Gear: Gear(dl, b, col); break;
        case Shape::Restart: Restart(dl, b, col); break;
        case Shape::Shop: Shop(dl, b, col); break;
        case Shape::Shield: Shield(dl, b, col); break;
        case Shape::Knob: Knob(dl, b, col); break;
        case Shape::None: NoneIcon(dl, b, col); break;
        case Shape::TopHat: TopHat(dl, b, col); break;
        case Shape::Crown: Crown(dl, b, col); break;
        case Shape::Shades: Shades(dl, b, col); break;
        case Shape::Headphones: Headphones(dl, b, col); break;
        case Shape::Halo: Halo(dl, b, col); break;
        case Shape::PartyHat: PartyHat(dl, b, col); break;
        case Shape::Plain: PlainSkin(dl, b, col); break;
        case Shape::Tuxedo: Tuxedo(dl, b, col); break;
        case Shape::Hero: Hero(dl, b, col); break;
        case Shape::Pirate: Pirate(dl, b, col); break;
        case Shape::Explorer: Explorer(dl, b, col); break;
        case Shape::Clown: Clown(dl, b, col); break;
        case Shape::Helmet: Helmet(dl, b, col); break;
        case Shape::Cap: CapIcon(dl, b, col); break;
        case Shape::ChestPlate: ChestPlate(dl, b, col); break;
        case Shape::ShoulderPads: ShoulderPads(dl, b, col); break;
        case Shape::Sword: Sword(dl, b, col); break;
        case Shape::Hammer: Hammer(dl, b, col); break;
        case Shape::Speaker: Speaker(dl, b, col); break;
        case Shape::Vibrate: Vibrate(dl, b, col); break;
        case Shape::Video: Video(dl, b, col); break;
        case Shape::ToggleOn: Toggle(dl, lo, hi, col, true, fonts); break;
        case Shape::ToggleOff: Toggle(dl, lo, hi, col, false, fonts); break;
        // Count is no shape and draws nothing. With no default case, a compiler that warns about
        // unhandled enum values can point out a newly added shape.
        case Shape::Count: break;
    }
}

// Where a ray from the centre at angle `a` leaves the rect (or the circle of an icon).
ImVec2 Edge(ImVec2 c, float hw, float hh, float a, bool round) {
    float cs = std::cos(a), sn = std::sin(a);
    if (round) return ImVec2(c.x + cs * hw, c.y + sn * hh);
    // The ray leaves through whichever side it meets first, hence the smaller distance. With hw
    // 50, hh 20 and 45 degrees the distances are 70.7 and 28.3, so the point is (20, 20) from the
    // centre. A ray almost parallel to a side never reaches it, and FLT_MAX stands for that
    // without a division by zero.
    float t = std::min(std::fabs(cs) > 1e-6f ? hw / std::fabs(cs) : FLT_MAX,
                       std::fabs(sn) > 1e-6f ? hh / std::fabs(sn) : FLT_MAX);
    return ImVec2(c.x + cs * t, c.y + sn * t);
}

// Paints the filled sector in the item's flat colour. Of the shape only its outline counts:
// circle, knob and ring are round, anything else is treated as a rect.
void RadialFill(ImDrawList& dl, const UIPaintItem& it, ImVec2 lo, ImVec2 hi) {
    float total = it.fillMethod == Image::FillMethod::Radial90    ? math::kPi * 0.5f
                  : it.fillMethod == Image::FillMethod::Radial180 ? math::kPi
                                                                  : 2.f * math::kPi;
    // Screen angles with y down: 0 right, pi/2 down. Origins: bottom, right, top, left.
    static constexpr float kStart[4] = {math::kPi * 0.5f, 0.f, -math::kPi * 0.5f, math::kPi};
    // The clamp keeps an origin outside 0..3 from reading past the table.
    float a0 = kStart[std::clamp(it.fillOrigin, 0, 3)];
    // With y down, growing angles turn clockwise, so counter-clockwise fills get a negative sweep.
    // A full-circle method from the top at 0.25 clockwise runs from -90 to 0 degrees, the upper
    // right quarter.
    float sweep = total * it.fillAmount * (it.clockwise ? 1.f : -1.f);
    ImVec2 c((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    float hw = (hi.x - lo.x) * 0.5f, hh = (hi.y - lo.y) * 0.5f;
    bool round = it.shape == Shape::Circle || it.shape == Shape::Knob || it.shape == Shape::Ring;
    if (round) hw = hh = std::min(hw, hh);
    ImU32 col = U32(it.color);
    if (it.shape == Shape::Ring) {
        float a1 = a0 + sweep;
        // A counter-clockwise sweep puts a1 below a0, so the ends are sorted to trace the arc from
        // the lower angle up. The same pixels are covered either way.
        dl.PathArcTo(c, hw * 0.88f, std::min(a0, a1), std::max(a0, a1), 48);
        dl.PathStroke(col, 0, hw * 0.2f);
        return;
    }
    // A full turn gets 64 triangles and a quarter turn 16. At least two are used, so a tiny sweep
    // is still drawn.
    int steps = std::max(2, int(std::fabs(sweep) / (2.f * math::kPi) * 64.f));
    ImDrawListFlags keep = dl.Flags;
    dl.Flags &= ~ImDrawListFlags_AntiAliasedFill;  // no seams between the fan's pieces
    ImVec2 prev = Edge(c, hw, hh, a0, round);
    for (int i = 1; i <= steps; ++i) {
        ImVec2 p = Edge(c, hw, hh, a0 + sweep * float(i) / float(steps), round);
        dl.AddTriangleFilled(c, prev, p, col);
        prev = p;
    }
    dl.Flags = keep;
}

void DrawImage(ImDrawList& dl, const UIPaintItem& it, ImVec2 lo, ImVec2 hi, const UIFonts& fonts) {
    // An almost full image goes through DrawShape, so it gets the detailed icon. Otherwise a
    // finished radial fill would stay a flat sector.
    if (!it.filled || it.fillAmount >= 0.9999f) {
        DrawShape(dl, it.shape, lo, hi, it.color, it.scale, &fonts);
        return;
    }
    switch (it.fillMethod) {
        case Image::FillMethod::Horizontal:
        case Image::FillMethod::Vertical: {
            // The fill clips the full-size shape instead of shrinking it, so round corners and
            // icon details keep their form as the amount changes. For x from 0 to 200 at 0.25, the
            // clip is 0..50 from the left or 150..200 from the right.
            ImVec2 clo = lo, chi = hi;
            if (it.fillMethod == Image::FillMethod::Horizontal) {
                float w = (hi.x - lo.x) * it.fillAmount;
                if (it.fillOrigin == Image::Right)
                    clo.x = hi.x - w;
                else
                    chi.x = lo.x + w;
            } else {
                float h = (hi.y - lo.y) * it.fillAmount;
                // ImGui's y grows downward, so a fill from the top keeps lo.y and one from the
                // bottom keeps hi.y.
                if (it.fillOrigin == Image::Top)
                    chi.y = lo.y + h;
                else
                    clo.y = hi.y - h;
            }
            // The last argument intersects with the clip already set, so a fill can't draw outside
            // the viewport. The matching pop must follow.
            dl.PushClipRect(clo, chi, true);
            DrawShape(dl, it.shape, lo, hi, it.color, it.scale, &fonts);
            dl.PopClipRect();
            break;
        }
        default: RadialFill(dl, it, lo, hi); break;
    }
}

// Lines of a text wrapped to `width` (explicit newlines kept).
struct Line {
    // b and e point into the laid-out string, with e one past the last character. The string must
    // stay alive and unchanged while the lines are in use.
    const char* b;
    const char* e;
    float w;
};

void LayoutLines(ImFont* f, float px, const std::string& s, float width, std::vector<Line>& out) {
    out.clear();
    const char* p = s.data();
    const char* end = p + s.size();
    // The test includes the end, so an empty text gives one empty line and "a\\n" gives two.
    // Callers can count on at least one line.
    while (p <= end) {
        const char* nl = std::find(p, end, '\n');
        // Greedy word wrap inside one paragraph.
        const char* lineStart = p;
        const char* lastFit = nullptr;
        const char* q = p;
        while (q <= nl) {
            const char* wordEnd = std::find(q, nl, ' ');
            float w = f->CalcTextSizeA(px, FLT_MAX, 0.f, lineStart, wordEnd).x;
            // When the words so far are too wide, the line ends after the last word that fitted.
            // If "aa bb" fits but "aa bb cc" does not, the lines are "aa bb" and "cc". A single
            // word wider than the limit has no earlier break and gets a line to itself,
            // overflowing.
            if (w > width && lastFit) {
                out.push_back({lineStart, lastFit, f->CalcTextSizeA(px, FLT_MAX, 0.f, lineStart, lastFit).x});
                // Steps over the space at the break, so the new line does not begin with it.
                lineStart = lastFit + 1;
                lastFit = nullptr;
                continue;  // measure this word again on the new line
            }
            lastFit = wordEnd;
            if (wordEnd >= nl) break;
            q = wordEnd + 1;
        }
        out.push_back({lineStart, nl, f->CalcTextSizeA(px, FLT_MAX, 0.f, lineStart, nl).x});
        if (nl >= end) break;
        p = nl + 1;
    }
}

void DrawText(ImDrawList& dl, const UIPaintItem& it, ImVec2 lo, ImVec2 hi, const UIFonts& fonts) {
    ImFont* f = fonts.Pick(it.fontPx, it.bold);
    if (!f) return;
    // Kept between calls to reuse its memory, so text must not be drawn from two threads at once.
    static std::vector<Line> lines;
    float px = it.fontPx;
    // The wrap width never drops below one font size, even for a rect with no width.
    LayoutLines(f, px, *it.text, std::max(hi.x - lo.x, px), lines);
    float lineH = px * 1.12f;
    float total = lineH * float(lines.size());
    int a = int(it.alignment);
    // This needs the anchors numbered row by row, three to a row: a value of 5 is column 2, row 1,
    // which means right and middle.
    int col = a % 3, row = a / 3;  // 0 upper/left .. 2 lower/right
    float y = row == 0 ? lo.y : row == 1 ? (lo.y + hi.y - total) * 0.5f : hi.y - total;
    // Shares the extra line height above and below the glyphs: at 20 px a line is 22.4 high and
    // the text moves down by 1.2.
    y += (lineH - px) * 0.5f;
    ImU32 c = U32(it.color);
    // Every text gets an outline of the opposite lightness, so it reads on any sky, track or backing.
    float lum = 0.3f * it.color.r + 0.59f * it.color.g + 0.11f * it.color.b;
    ImU32 edge = lum > 0.5f ? U32({0.1f, 0.07f, 0.22f, it.color.a * 0.9f}) : U32({1.f, 1.f, 1.f, it.color.a * 0.8f});
    const float o = std::max(1.f, px * 0.055f);
    // Eight shifted copies form the outline. The diagonals use 0.7, about one over the square root
    // of 2, so they lie as far out as the straight ones. Each line therefore costs nine text
    // draws.
    static const float kDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
    for (const Line& l : lines) {
        // A line wider than the rect is not clipped here: centred text sticks out equally on both
        // sides, left and right aligned text on the far side.
        float x = col == 0 ? lo.x : col == 1 ? (lo.x + hi.x - l.w) * 0.5f : hi.x - l.w;
        for (const auto& d : kDirs) dl.AddText(f, px, ImVec2(x + d[0] * o, y + d[1] * o), edge, l.b, l.e);
        dl.AddText(f, px, ImVec2(x, y), c, l.b, l.e);
        y += lineH;
    }
}

}  // namespace

void UIFonts::Load(ImFontAtlas& atlas, const std::string& folder) {
    namespace fs = std::filesystem;
    std::string reg = (fs::path(folder) / "DejaVuSans.ttf").string();
    std::string bold = (fs::path(folder) / "DejaVuSans-Bold.ttf").string();
    std::error_code ec;
    // sizes_, regular_ and bold_ are parallel: entry i of each belongs to the same size. Pick also
    // needs the sizes in rising order.
    sizes_ = {16.f, 26.f, 40.f, 60.f, 96.f};
    regular_.clear();
    bold_.clear();
    // The error_code overload reports trouble as false instead of throwing. If either file is
    // missing, both weights fall back, so the two lists stay the same length.
    if (!fs::exists(reg, ec) || !fs::exists(bold, ec)) {
        Log::Error(Str("ui: DejaVu Sans is not in '", folder, "' (package fonts-dejavu-core); using the built-in font"));
        fromFiles_ = false;
        overlay_ = atlas.AddFontDefault();
        // With a single entry, Pick returns the built-in face for every size and weight, and ImGui
        // scales it.
        sizes_ = {13.f};
        regular_ = bold_ = {overlay_};
        return;
    }
    fromFiles_ = true;
    // Pairs of first and last code point, closed by a zero. The atlas keeps the pointer until it
    // is built, so these arrays have to be static.
    static const ImWchar kLatin[] = {0x0020, 0x017F, 0x2013, 0x2026, 0x2190, 0x2193, 0x2605, 0x2606, 0x2713, 0x2714, 0};
    static const ImWchar kBasic[] = {0x0020, 0x00FF, 0x2013, 0x2026, 0};
    for (float s : sizes_) {
        ImFontConfig cfg;
        // Small faces are sampled twice horizontally and snapped to whole pixels to stay sharp.
        // From 30 up that is dropped, since it would mostly cost atlas space.
        cfg.OversampleH = s < 30.f ? 2 : 1;
        cfg.OversampleV = 1;
        cfg.PixelSnapH = s < 30.f;
        // The 60 and 96 faces carry the shorter glyph list to save atlas space. Text above about
        // 43 px uses them, so a character found only in kLatin is missing there.
        const ImWchar* ranges = s < 50.f ? kLatin : kBasic;
        regular_.push_back(atlas.AddFontFromFileTTF(reg.c_str(), s, &cfg, ranges));
        bold_.push_back(atlas.AddFontFromFileTTF(bold.c_str(), s, &cfg, ranges));
    }
    overlay_ = regular_.front();
}

ImFont* UIFonts::Pick(float px, bool bold) const {
    const auto& set = bold ? bold_ : regular_;
    if (set.empty()) return nullptr;
    // Takes the smallest face of at least 92% of the requested size, so glyphs are mostly scaled
    // down and only slightly up. 28 px needs 25.76 and gets the 26 face; 30 px needs 27.6 and gets
    // 40. Above the largest, the last face is stretched.
    for (size_t i = 0; i < sizes_.size(); ++i)
        if (sizes_[i] >= px * 0.92f) return set[i];
    return set.back();
}

// Does nothing when called. It serves as a marker in the draw list, recognisable by its address,
// and the pointer stored with it holds packed stencil bits.
void StencilCallback(const ImDrawList*, const ImDrawCmd*) {}

void PaintUI(ImDrawList& dl, const std::vector<UIPaintItem>& items, const Viewport& vp, const UIFonts& fonts) {
    dl.PushClipRect(ImVec2(vp.x, vp.y), ImVec2(vp.x + vp.w, vp.y + vp.h), true);
    const uint32_t off = PackStencil(stencil::State{});
    uint32_t current = off;
    auto use = [&](uint32_t bits) {
        // Each callback splits the draw list into another command, so neighbours with the same
        // stencil share one. The order of items can't be changed to save more, because masks must
        // be drawn before what they clip.
        if (bits == current) return;
        // The pointer is a number in disguise and must never be dereferenced. It has to be decoded
        // with UnpackStencil.
        dl.AddCallback(StencilCallback, reinterpret_cast<void*>(uintptr_t(bits)));
        current = bits;
    };
    for (const UIPaintItem& it : items) {
        use(PackStencil(it.stencil));
        // Item rects count y from the bottom, ImGui from the top. In a viewport at y 0 and 800
        // high, a rect at y 100 with height 50 spans 650 to 700 on screen.
        ImVec2 lo(vp.x + it.rect.x, vp.y + (vp.h - (it.rect.y + it.rect.height)));
        ImVec2 hi(lo.x + it.rect.width, lo.y + it.rect.height);
        if (it.kind == UIPaintItem::Kind::Text)
            DrawText(dl, it, lo, hi, fonts);
        else
            DrawImage(dl, it, lo, hi, fonts);
    }
    // Goes back to the default state, so whatever is added to this list afterwards is not drawn
    // with the last item's stencil.
    use(off);
    dl.PopClipRect();
}

void PaintToast(ImDrawList& dl, const std::string& text, float age, float seconds, const Viewport& vp,
                const UIFonts& fonts) {
    // The smallest of the three ramps wins: in over 0.15 s, full, then out over the last 0.4 s.
    // With seconds 2, the alpha is 0.5 at age 0.075 and again at 1.8.
    float alpha = std::min({1.f, age / 0.15f, std::max(0.f, (seconds - age) / 0.4f)});
    if (alpha <= 0.f || text.empty()) return;
    float px = std::max(14.f, vp.w * 0.036f);
    ImFont* f = fonts.Pick(px, false);
    if (!f) return;
    static std::vector<Line> lines;
    float maxW = vp.w * 0.78f;
    LayoutLines(f, px, text, maxW, lines);
    // The box hugs its widest line, so a short message gets a small pill and 78% of the viewport
    // width only limits the wrapping.
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.w);
    float lineH = px * 1.2f, padX = px * 1.1f, padY = px * 0.6f;
    float boxW = w + 2 * padX, boxH = lineH * float(lines.size()) + 2 * padY;
    // The bottom edge is fixed at 88% of the height, so extra lines make the toast grow upward.
    float cx = vp.x + vp.w * 0.5f, bottom = vp.y + vp.h * 0.88f;
    ImVec2 lo(cx - boxW * 0.5f, bottom - boxH), hi(cx + boxW * 0.5f, bottom);
    dl.AddRectFilled(ImVec2(lo.x, lo.y + 3), ImVec2(hi.x, hi.y + 3), U32({0, 0, 0, 0.18f * alpha}), boxH * 0.5f);
    // One line makes the box 2.4 px-sizes high, and half of that is the 1.2 cap: a full pill. With
    // more lines the cap holds the radius, so the corners don't eat into the text.
    dl.AddRectFilled(lo, hi, U32({0.13f, 0.12f, 0.2f, 0.88f * alpha}), std::min(boxH * 0.5f, px * 1.2f));
    float y = lo.y + padY + (lineH - px) * 0.5f;
    for (auto& l : lines) {
        dl.AddText(f, px, ImVec2(cx - l.w * 0.5f, y), U32({1, 1, 1, alpha}), l.b, l.e);
        y += lineH;
    }
}

void PaintEdgeFlash(ImDrawList& dl, float strength, const Viewport& vp) {
    if (strength <= 0.f) return;
    float t = std::min(vp.w, vp.h) * 0.06f;
    // The clear end is white with zero alpha, not black, so the fade keeps its colour all the way.
    ImU32 on = U32({1.f, 1.f, 1.f, 0.38f * math::Clamp01(strength)}), off = U32({1.f, 1.f, 1.f, 0.f});
    float x0 = vp.x, y0 = vp.y, x1 = vp.x + vp.w, y1 = vp.y + vp.h;
    // The four colours go clockwise from the upper left corner, and the strong pair belongs on the
    // screen's edge. The strips overlap in the corners, which therefore glow a little brighter.
    dl.AddRectFilledMultiColor(ImVec2(x0, y0), ImVec2(x1, y0 + t), on, on, off, off);
    dl.AddRectFilledMultiColor(ImVec2(x0, y1 - t), ImVec2(x1, y1), off, off, on, on);
    dl.AddRectFilledMultiColor(ImVec2(x0, y0), ImVec2(x0 + t, y1), on, off, off, on);
    dl.AddRectFilledMultiColor(ImVec2(x1 - t, y0), ImVec2(x1, y1), off, on, on, off);
}

}  // namespace jd::gfx
