#pragma once
// Mask: the shape of the graphic on the same object clips that object's children, as the UI toolkit's
// mask does. The stencil settings travel in the materials the graphics render with (the properties in
// `stencil`); the window backend turns them into the GL stencil test and the hit test replays them at
// the pointer, so what is clipped on screen is not hit either.
#include <memory>
#include <string_view>

#include "platform/core/component.hpp"

namespace jd {

class Graphic;
class Material;

namespace stencil {

// Material properties (ints) of the UI shader.
inline constexpr std::string_view kRef = "_Stencil";
inline constexpr std::string_view kComp = "_StencilComp";
inline constexpr std::string_view kOp = "_StencilOp";
inline constexpr std::string_view kReadMask = "_StencilReadMask";
inline constexpr std::string_view kWriteMask = "_StencilWriteMask";
inline constexpr std::string_view kColorMask = "_ColorMask";

// The engine's stencil comparison and operation numbers.
enum Compare : int { Disabled = 0, Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum Op : int { Keep = 0, Zero, Replace, IncrementSaturate, DecrementSaturate, Invert, IncrementWrap, DecrementWrap };
// Eight bits of stencil: eight nested masks.
inline constexpr int kMaxDepth = 8;

struct State {
    int ref = 0;
    int comp = Always;
    int op = Keep;
    int readMask = 255;
    int writeMask = 255;
    int colorMask = 15;  // 0: stencil only, nothing visible
    bool writes() const { return op != Keep && (writeMask & 255) != 0; }
};

// A material without the properties reads as the default state.
State StateOf(const Material& m);
void Write(Material& m, const State& s);
// The test as GL runs it: (ref & readMask) comp (value & readMask). Disabled and unknown values pass.
bool Passes(const State& s, int value);
// The stored value after a pixel passed the test.
int Applied(const State& s, int value);

}  // namespace stencil

class Mask final : public Component {
public:
    std::string_view TypeName() const override { return "Mask"; }

    // Off: the shape only clips, the mask's own graphic is not seen.
    bool showMaskGraphic = true;

    // The graphic on the same object; a mask without one clips nothing.
    Graphic* graphic() const;
    // Active and enabled, with an enabled graphic.
    bool MaskEnabled() const;

    void Awake() override;
    void Start() override;

    // The mask graphic's material: marks this mask's bit where the masks above allow (`depth` masks).
    std::shared_ptr<Material> MaskMaterial(const Material& base, int depth);
    // Drawn after the children: clears the bit again, so later siblings are not clipped.
    std::shared_ptr<Material> UnmaskMaterial(const Material& base, int depth);

private:
    std::shared_ptr<Material> mask_, unmask_;  // reused copies
    bool reportedTooDeep_ = false;
};

}  // namespace jd
