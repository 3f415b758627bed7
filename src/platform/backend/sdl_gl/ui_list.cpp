/*
 * Turns the UI model's draw walk into a flat list of paint items and leaves the drawing to the
 * painter. CollectUI refills the caller's two vectors, drops what would not show, settles each
 * item's stencil and colour, applies the pressed squash and copies the image or text fields.
 * Sprite names become shapes through a fixed table. PackStencil and UnpackStencil are the two ends
 * of one bit layout and must change together. Text items only point at the component's string, so
 * paint them before the UI changes.
 */
#include "platform/backend/sdl_gl/ui_list.hpp"

#include <cctype>

#include "platform/ui/selectable.hpp"

namespace jd::gfx {

namespace {

// The casts matter: std::tolower is undefined for a negative char, which a non-ASCII byte in a
// sprite name can be.
bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The pressed control above (or on) a graphic, if any: its whole face squashes a little while held.
const RectTransform* PressedControlOf(const GameObject* go) {
    // The walk starts at the graphic itself and the nearest held button wins. A pressed control
    // that is not a Button is passed over and the climb goes on. It ends at the first canvas,
    // before that object's own control is looked at, or at a parent without a RectTransform.
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const RectTransform* rt = RectTransform::On(t->gameObject());
        if (!rt) break;
        if (rt->canvasHere()) break;
        if (const Selectable* s = rt->selectableHere())
            if (s->isPointerDown() && s->IsInteractable() && dynamic_cast<const Button*>(s)) return rt;
    }
    return nullptr;
}

}  // namespace

Shape ShapeFromName(std::string_view sprite) {
    // Every shape except Rect and Count has a row. A new shape without one can't be reached by
    // name and is drawn as a plain rect.
    static constexpr std::pair<const char*, Shape> kNames[] = {
        {"rounded", Shape::Rounded}, {"circle", Shape::Circle}, {"ring", Shape::Ring},       {"hand", Shape::Hand},
        {"star", Shape::Star},       {"gem", Shape::Gem},       {"arrow", Shape::Arrow},     {"gear", Shape::Gear},
        {"restart", Shape::Restart}, {"shop", Shape::Shop},     {"shield", Shape::Shield},   {"knob", Shape::Knob},
        {"none", Shape::None},       {"tophat", Shape::TopHat}, {"crown", Shape::Crown},     {"shades", Shape::Shades},
        {"headphones", Shape::Headphones}, {"halo", Shape::Halo}, {"partyhat", Shape::PartyHat}, {"plain", Shape::Plain},
        {"tuxedo", Shape::Tuxedo},   {"hero", Shape::Hero},     {"pirate", Shape::Pirate},   {"explorer", Shape::Explorer},
        {"clown", Shape::Clown},     {"helmet", Shape::Helmet}, {"cap", Shape::Cap},         {"chestplate", Shape::ChestPlate},
        {"shoulderpads", Shape::ShoulderPads}, {"sword", Shape::Sword}, {"hammer", Shape::Hammer},
        {"speaker", Shape::Speaker}, {"vibrate", Shape::Vibrate}, {"video", Shape::Video},
        {"toggle_on", Shape::ToggleOn}, {"toggle_off", Shape::ToggleOff}};
    for (auto& [n, s] : kNames)
        if (IEquals(sprite, n)) return s;
    return Shape::Rect;
}

// Fields wider than their slot are cut by the masks. With ref 1, both masks 255, comp 3, op 2 and
// colour on, the result is 0xA3FFFF01.
uint32_t PackStencil(const stencil::State& s) {
    return uint32_t(s.ref & 255) | uint32_t(s.readMask & 255) << 8 | uint32_t(s.writeMask & 255) << 16 |
           uint32_t(s.comp & 15) << 24 | uint32_t(s.op & 7) << 28 | uint32_t(s.colorMask != 0) << 31;
}

stencil::State UnpackStencil(uint32_t b) {
    stencil::State s;
    s.ref = int(b & 255);
    s.readMask = int(b >> 8 & 255);
    s.writeMask = int(b >> 16 & 255);
    s.comp = int(b >> 24 & 15);
    s.op = int(b >> 28 & 7);
    // Only one bit of the colour mask travels, so any non-zero mask comes back as 15.
    s.colorMask = (b >> 31) ? 15 : 0;
    return s;
}

void CollectUI(std::vector<UIPaintItem>& out, std::vector<UIDrawItem>& scratch) {
    out.clear();
    UITree::CollectDrawList(scratch);
    for (const UIDrawItem& d : scratch) {
        Graphic* g = d.graphic.get();
        if (!g) continue;
        // A shape that marks the stencil counts even when unseen: the mask of an invisible graphic still clips.
        const bool marks = d.stencil.writes();
        if (d.color.a <= 0.002f && !marks) continue;
        if (d.screenRect.width <= 0.f || d.screenRect.height <= 0.f) continue;
        UIPaintItem p;
        p.rect = d.screenRect;
        p.color = d.color;
        p.stencil = d.stencil;
        // An item that only marks the stencil is kept but must not show, so its colour writes go
        // off. The next line then lifts its alpha to 1.
        if (d.unmask || p.color.a <= 0.002f) p.stencil.colorMask = 0;
        if (p.stencil.colorMask == 0) p.color.a = 1.f;  // the geometry must exist to reach the stencil
        Canvas* c = g->canvas();
        p.scale = c ? c->scaleFactor() : 1.f;
        if (const RectTransform* pressed = PressedControlOf(g->gameObject())) {
            Vector2 pc = pressed->GetWorldRect().center();
            constexpr float k = 0.94f;
            // Position and size shrink about the control's centre, not the graphic's, so a label
            // stays in place on its button. With the centre at 100, a rect at x 50 and 100 wide
            // moves to x 53 and becomes 94 wide.
            p.rect = Rect(pc.x + (p.rect.x - pc.x) * k, pc.y + (p.rect.y - pc.y) * k, p.rect.width * k,
                          p.rect.height * k);
        }
        if (auto* img = dynamic_cast<Image*>(g)) {
            p.kind = UIPaintItem::Kind::Image;
            p.shape = ShapeFromName(img->sprite);
            p.filled = img->type == Image::Type::Filled;
            p.fillMethod = img->fillMethod;
            p.fillOrigin = img->fillOrigin;
            p.clockwise = img->fillClockwise;
            p.fillAmount = img->fillAmount();
            p.preserveAspect = img->preserveAspect;
            if (p.filled && p.fillAmount <= 0.f) continue;
        } else if (auto* txt = dynamic_cast<Text*>(g)) {
            if (txt->text.empty()) continue;
            p.kind = UIPaintItem::Kind::Text;
            p.text = &txt->text;
            p.fontPx = float(txt->fontSize) * p.scale;
            p.alignment = txt->alignment;
            p.bold = txt->bold;
            // Below one pixel the text can't be read, and this also stops a zero or negative size
            // from reaching the font code.
            if (p.fontPx < 1.f) continue;
        } else {
            continue;
        }
        out.push_back(p);
    }
}

}  // namespace jd::gfx
