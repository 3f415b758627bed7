#pragma once
// The one place where desktop OpenGL 3.3 core and OpenGL ES 3.0 (WebGL2, the browser build) differ for
// the renderer: the headers, the context to ask for, the shader header, and the calls ES lacks. Everything
// else in the renderer is the same source on both.
#include <string>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace jd::gfx {

struct GlContextWanted {
    int major, minor;
    bool es;  // an OpenGL ES context (WebGL2) rather than a desktop core profile
};

#ifdef __EMSCRIPTEN__
inline constexpr GlContextWanted kGlContext{3, 0, true};
#else
inline constexpr GlContextWanted kGlContext{3, 3, false};
#endif

// Shaders are written in GLSL 3.30 and open with "#version 330 core"; ES 3.00 takes the same bodies with
// its own version line and default precisions (high, as the desktop computes).
inline std::string ShaderSource(const char* source) {
    std::string s(source);
#ifdef __EMSCRIPTEN__
    const std::string desktop = "#version 330 core\n";
    if (s.compare(0, desktop.size(), desktop) == 0)
        s.replace(0, desktop.size(), "#version 300 es\nprecision highp float;\nprecision highp int;\n");
#endif
    return s;
}

// ES 3.0 has no base-vertex draws. The UI never needs one there: Dear ImGui only splits its lists by
// vertex offset when a backend says it can draw them (ImGuiBackendFlags_RendererHasVtxOffset), and ours
// does not, so the offset is always 0.
inline void DrawElementsBaseVertex(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint baseVertex) {
#ifdef __EMSCRIPTEN__
    (void)baseVertex;
    glDrawElements(mode, count, type, indices);
#else
    glDrawElementsBaseVertex(mode, count, type, indices, baseVertex);
#endif
}

}  // namespace jd::gfx
