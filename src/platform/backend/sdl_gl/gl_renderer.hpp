#pragma once
// The GL half of drawing: executes a SceneDrawList and ImGui's draw data with OpenGL 3.3 core.
// Needs a current GL context for its whole life.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl_gl/draw_list.hpp"

struct ImDrawData;

namespace jd::gfx {

struct ViewportPx {
    int x = 0, y = 0, w = 1, h = 1;  // GL window coordinates (origin bottom-left)
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False (with the reason) when shaders or buffers could not be made.
    bool Init(std::string& error);
    // The font atlas as an alpha texture (ImGui's texture id is ignored: there is only this one).
    void SetFontAtlas(const unsigned char* alpha, int width, int height);

    // Multisampled edges with this many samples per pixel (0 or 1: none). False, with the reason, when the
    // driver refuses; drawing then goes straight into the window, as it does with 0.
    bool SetSamples(int samples, std::string& why);
    int samples() const;

    // Starts a frame; with `bars`, clears the whole drawable to the bar colour first.
    void BeginFrame(int drawableW, int drawableH, bool bars);
    // Clears the viewport and draws the scene into it. A scale below 1 draws it into an offscreen target
    // that much smaller (without multisampling) and stretches that over the viewport; later drawing (the
    // UI) stays at the window's resolution. Returns the size the scene was drawn at.
    ViewportPx DrawScene(const SceneDrawList& list, const ViewportPx& vp, float scale = 1.f);
    void DrawImGui(const ImDrawData* data, int drawableW, int drawableH);
    // Puts the frame drawn so far into the window (resolves the multisampled target); before ReadPixels.
    void EndFrame();
    // The drawable's pixels, top row first, RGB.
    std::vector<uint8_t> ReadPixels(int w, int h) const;

    // Waits until GL has drawn everything (profiling).
    void Finish();
    int drawCalls() const { return drawCalls_; }

private:
    // target 0: whatever is bound now.
    void DrawSceneInto(const SceneDrawList& list, const ViewportPx& vp, unsigned target = 0);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int drawCalls_ = 0;
};

}  // namespace jd::gfx
