#pragma once
// An ImGui context with the game's fonts baked and no window, for painting the UI into vertex buffers
// as the window does each frame. Destroys the context when it goes.
#include <imgui.h>

#include "platform/backend/sdl_gl/ui_paint.hpp"

namespace jd::bench {

struct OffscreenUI {
    gfx::UIFonts fonts;
    explicit OffscreenUI(float width = 540, float height = 960) {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        fonts.Load(*io.Fonts, "/usr/share/fonts/truetype/dejavu");
        unsigned char* px = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsAlpha8(&px, &w, &h);
        io.DisplaySize = ImVec2(width, height);
    }
    ~OffscreenUI() { ImGui::DestroyContext(); }
    OffscreenUI(const OffscreenUI&) = delete;
    OffscreenUI& operator=(const OffscreenUI&) = delete;
};

}  // namespace jd::bench
