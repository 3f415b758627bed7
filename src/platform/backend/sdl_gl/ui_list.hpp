#pragma once
// The CPU half of drawing the UI: the UI model's draw walk turned into paint items (shape resolved from
// the sprite name, fill, text layout inputs, the pressed squash), no drawing library involved.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_tree.hpp"

namespace jd::gfx {

enum class Shape : uint8_t {
    Rect, Rounded, Circle, Ring, Hand, Star, Gem, Arrow, Gear, Restart, Shop, Shield, Knob,
    // The shop's items and skins, the treasure's loot, and the controls' own icons.
    None, TopHat, Crown, Shades, Headphones, Halo, PartyHat,
    Plain, Tuxedo, Hero, Pirate, Explorer, Clown,
    Helmet, Cap, ChestPlate, ShoulderPads, Sword, Hammer,
    Speaker, Vibrate, Video, ToggleOn, ToggleOff,
    Count
};
// Case-insensitive sprite name; unknown or empty names are plain rects.
Shape ShapeFromName(std::string_view sprite);

struct UIPaintItem {
    enum class Kind : uint8_t { Image, Text };
    Kind kind = Kind::Image;
    Rect rect;        // screen pixels, origin bottom-left (the game viewport)
    Color color;      // tint and group alpha applied
    float scale = 1;  // canvas pixels per unit
    // Images
    Shape shape = Shape::Rect;
    bool filled = false;
    Image::FillMethod fillMethod = Image::FillMethod::Horizontal;
    int fillOrigin = 0;
    bool clockwise = true;
    float fillAmount = 1;
    bool preserveAspect = false;
    // Texts
    const std::string* text = nullptr;  // valid until the UI changes (paint in the same frame)
    float fontPx = 0;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    // The stencil test and write of the material it renders with; colorMask 0 draws into the stencil only.
    stencil::State stencil;
};

// The stencil state in 32 bits (ref, read mask, write mask, comparison, operation, colour on or off), so
// it can ride in a draw callback's pointer with nothing to keep alive.
uint32_t PackStencil(const stencil::State& s);
stencil::State UnpackStencil(uint32_t bits);

// `scratch` keeps the model's walk between frames; `out` is cleared and reused.
void CollectUI(std::vector<UIPaintItem>& out, std::vector<UIDrawItem>& scratch);

}  // namespace jd::gfx
