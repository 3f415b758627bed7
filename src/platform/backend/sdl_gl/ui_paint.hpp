#pragma once
// Paints UI items into a Dear ImGui draw list: sprites as vector shapes, fills, texts in DejaVu Sans,
// toasts and the haptic flash. CPU only (ImGui's own buffers); the GL side draws the result.
#include <string>
#include <vector>

#include "platform/backend/sdl_gl/ui_list.hpp"

struct ImDrawCmd;
struct ImDrawList;
struct ImFont;
struct ImFontAtlas;

namespace jd::gfx {

// The game viewport inside the window, in drawable pixels with the origin top-left.
struct Viewport {
    float x = 0, y = 0, w = 1, h = 1;
};

// Fonts baked at a few sizes; a text is drawn from the nearest size at or above what it needs.
class UIFonts {
public:
    // Adds DejaVu Sans (regular and bold) from `folder` to the atlas at each size; when the files are
    // missing, logs one error and uses ImGui's built-in font. Call before the atlas is built.
    void Load(ImFontAtlas& atlas, const std::string& folder);
    ImFont* Pick(float px, bool bold) const;
    ImFont* overlay() const { return overlay_; }
    bool fromFiles() const { return fromFiles_; }

private:
    std::vector<float> sizes_;
    std::vector<ImFont*> regular_, bold_;
    ImFont* overlay_ = nullptr;
    bool fromFiles_ = false;
};

// The draw callback that switches the stencil state; its data is PackStencil's bits. The GL renderer
// recognises it and applies the state; called anywhere else it does nothing.
void StencilCallback(const ImDrawList*, const ImDrawCmd*);

// Items whose stencil state differs from the one before get a StencilCallback first; the list ends with
// the stencil test off again.
void PaintUI(ImDrawList& dl, const std::vector<UIPaintItem>& items, const Viewport& vp, const UIFonts& fonts);

// A toast pill near the bottom of the viewport; `age` and `seconds` give the fade.
void PaintToast(ImDrawList& dl, const std::string& text, float age, float seconds, const Viewport& vp,
                const UIFonts& fonts);
// A soft glow along the viewport's edges, `strength` 0..1.
void PaintEdgeFlash(ImDrawList& dl, float strength, const Viewport& vp);

}  // namespace jd::gfx
