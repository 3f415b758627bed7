/*
 * Draws a finished SceneDrawList and Dear ImGui's draw data with OpenGL. Init has to succeed
 * first, since it links the programs and creates the buffers that drawing relies on. A frame then
 * runs BeginFrame, DrawScene, DrawImGui and EndFrame: the target is chosen, the scene goes in at
 * full or reduced size, the UI is laid over it, and a multisampled target is resolved into the
 * window. Impl holds what the steps share: programs, vertex arrays, uploaded meshes and the frame
 * counter that ages them. GL state is global, so the passes depend on the order in which they set
 * and restore it.
 */
#include "platform/backend/sdl_gl/gl_renderer.hpp"

#include <imgui.h>

#include <glm/gtc/type_ptr.hpp>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/backend/sdl_gl/gl_api.hpp"
#include "platform/backend/sdl_gl/ui_paint.hpp"
#include "platform/render/procedural_mesh.hpp"

namespace jd::gfx {

namespace {

const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: one draw call covers every object of a mesh.
layout(location = 3) in mat4 iModel;     // 3..6
layout(location = 7) in mat3 iNormal;    // 7..9
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iParams;   // gloss, pattern, unlit, translucent
layout(location = 12) in vec4 iTex;      // offset xy, scale zw
layout(location = 13) in float iFeet;    // first of two foot matrices in uFeet, or -1
uniform mat4 uViewProj;
uniform mat4 uFeet[8];
out vec3 vWorld;
out vec3 vFootL;
out vec3 vFootR;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vParams;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = iNormal * aNormal;
    vUv = aUv * iTex.zw + iTex.xy;
    vColor = iColor;
    vParams = iParams;
    // Where this point is in each foot's own space (inside the foot: length below 0.5).
    vFootL = vec3(9.0);
    vFootR = vec3(9.0);
    if (iFeet >= 0.0) {
        int f = int(iFeet + 0.5);
        vFootL = (uFeet[f] * w).xyz;
        vFootR = (uFeet[f + 1] * w).xyz;
    }
    gl_Position = uViewProj * w;
}
)";

// uPattern is a plain global here, filled from the instance parameters, and its numbers must
// follow the order of enum Pattern. Unlit meshes skip the lighting block but still get fog.
// Diffuse light wraps around the body: facing the light gives 0.7 + 0.3 = 1, side-on 0.15, facing
// away 0. The highlight term is 1 at x = 1 whatever the shininess, so gloss alone sets its peak.
// With fog from 0 to 300, a point 150 away is half fog colour.
const char* kMeshFs = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec3 vFootL;
in vec3 vFootR;
flat in vec4 vColor;
flat in vec4 vParams;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uSkyTop;
uniform vec3 uCamPos;
uniform int uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float vnoise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
int uPattern;
// 1 on the light parts of a pattern, lower on the dark parts; filtered with the pixel footprint.
float pattern(vec2 uv) {
    if (uPattern == 1) {  // checker
        vec2 s = sin(uv * 3.14159265 * 8.0);
        float v = s.x * s.y;
        float w = fwidth(v) + 1e-4;
        return mix(0.78, 1.0, smoothstep(-w, w, v));
    }
    if (uPattern == 2) {  // stripes
        float v = sin((uv.x + uv.y) * 3.14159265 * 10.0);
        float w = fwidth(v) + 1e-4;
        return mix(0.8, 1.0, smoothstep(-w, w, v));
    }
    if (uPattern == 3) {  // grid
        vec2 g = abs(fract(uv * 8.0 - 0.5) - 0.5) / (fwidth(uv * 8.0) + 1e-4);
        float line = 1.0 - clamp(min(g.x, g.y) - 0.6, 0.0, 1.0);
        return mix(1.0, 0.75, line);
    }
    if (uPattern == 4) {  // dots
        vec2 c = fract(uv * 8.0) - 0.5;
        float d = length(c);
        float w = fwidth(d) + 1e-4;
        return mix(0.8, 1.0, smoothstep(0.22 - w, 0.22 + w, d));
    }
    if (uPattern == 5) return 0.82 + 0.18 * vnoise(uv * 24.0);  // noise
    if (uPattern == 6) {  // bricks
        vec2 b = uv * vec2(4.0, 8.0);
        b.x += step(1.0, mod(b.y, 2.0)) * 0.5;
        vec2 f = abs(fract(b) - 0.5) / (fwidth(b) + 1e-4);
        float mortar = 1.0 - clamp(min(f.x * 0.25, f.y * 0.5) - 0.4, 0.0, 1.0);
        return mix(0.95 + 0.05 * hash(floor(b)), 0.7, mortar);
    }
    if (uPattern == 7) {  // wood
        float r = length(uv * vec2(2.0, 16.0)) + vnoise(uv * vec2(3.0, 30.0)) * 0.6;
        return 0.82 + 0.18 * smoothstep(0.3, 0.7, fract(r * 2.0));
    }
    if (uPattern == 8) {  // arrows: chevrons pointing along v, two and a half to a face
        float c = fract(uv.y * 2.5 + abs(uv.x - 0.5) * 2.0);
        float w = fwidth(uv.y * 2.5) + 1e-4;
        return 0.4 + 0.6 * smoothstep(0.45 - w, 0.45 + w, c) * (1.0 - smoothstep(0.9 - w, 0.9 + w, c));
    }
    if (uPattern == 9) {  // goo: soft blobs and bright bubble rims
        float n = vnoise(uv * 7.0) * 0.65 + vnoise(uv * 19.0) * 0.35;
        vec2 b = fract(uv * 5.0) - 0.5;
        float bubble = smoothstep(0.2, 0.16, abs(length(b) - 0.18));
        return 0.7 + 0.3 * smoothstep(0.35, 0.65, n) + 0.35 * bubble * step(0.55, vnoise(floor(uv * 5.0) * 1.7));
    }
    return 1.0;
}
void main() {
    uPattern = int(vParams.y + 0.5);
    float uGloss = vParams.x;
    vec3 base = vColor.rgb;
    if (uPattern != 0) {
        vec2 uv = vUv;
        // Far away the pattern is finer than a pixel: fade it to its average instead of shimmering.
        float footprint = length(fwidth(uv * 8.0));
        base *= mix(pattern(uv), 0.9, smoothstep(0.35, 0.9, footprint));
    }
    vec3 col = base;
    float alpha = vColor.a;
    if (vParams.z < 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 V = normalize(uCamPos - vWorld);
        float ndl = dot(n, uToLight);
        float diff = max(ndl, 0.0) * 0.7 + (ndl * 0.5 + 0.5) * 0.3;
        vec3 amb = max(uAmbient, vec3(0.36));
        vec3 hemi = mix(amb * 0.75, mix(amb, uSkyTop, 0.25) * 1.15, n.y * 0.5 + 0.5);
        col = base * (hemi + uLightColor * diff * 0.78);
        vec3 H = normalize(uToLight + V);
        float shin = mix(6.0, 90.0, uGloss);
        // Schlick's stand-in for pow(x, shin): the same highlight without exp/log per pixel.
        float x = max(dot(n, H), 0.0);
        float spec = x / (shin - shin * x + x) * uGloss * 0.55;
        col += uLightColor * spec;
        if (vParams.w > 0.5) {
            float r = 1.0 - max(dot(n, V), 0.0);
            float fr = r * r * sqrt(r);
            col += vec3(0.35) * fr + base * 0.12;
            // Light carried through the jelly into its shaded side, strongest where it faces the eye.
            col += base * 0.2 * (1.0 - max(ndl, 0.0)) * (1.0 - r);
            alpha = clamp(mix(alpha, 1.0, fr * 0.55) + spec, 0.0, 1.0);
        }
        // The jelly pools around the feet: deeper in colour and wetter, fading up the ankle.
        float sole = 1.0 - smoothstep(0.5, 0.8, min(length(vFootL), length(vFootR)));
        if (sole > 0.0) col = mix(col, base * (hemi * 0.7 + uLightColor * diff * 0.5) + uLightColor * spec * 1.8, sole * 0.6);
    }
    if (uFogOn != 0) {
        float d = length(vWorld - uCamPos);
        float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.01), 0.0, 1.0);
        col = mix(col, uFogColor, f);
    }
    fragColor = vec4(col, alpha);
}
)";

// Stretches the smaller scene target over the viewport (linear filtering).
const char* kUpscaleVs = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Writes alpha 1, so whatever alpha blending left in the smaller target has no effect on the
// result.
const char* kUpscaleFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = vec4(texture(uTex, vUv).rgb, 1.0); }
)";

// The three vertex numbers give the corners (-1, -1), (3, -1) and (-1, 3), one triangle that
// contains the whole screen, so no vertex buffer is needed. Depth 1 equals the cleared depth and
// therefore passes GL_LEQUAL where nothing was drawn.
const char* kSkyVs = R"(#version 330 core
uniform mat3 uBasis;  // camera right, up, forward in world space
uniform vec2 uTan;    // tan of the half field of view, x and y
out vec3 vDir;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    // Linear in screen space, so interpolating it is exact; normalised per pixel.
    vDir = uBasis * vec3(p.x * uTan.x, p.y * uTan.y, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);  // at the far plane: drawn only where nothing else is
}
)";

// The square root makes the colour leave the horizon quickly: at a height of 0.25 the mix is
// already half way to the top colour. The sun's glow is scaled by 1 - uStars, so a full night sky
// has none.
const char* kSkyFs = R"(#version 330 core
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uToLight;
uniform float uStars;
out vec4 fragColor;
float hash(vec3 p) { return fract(sin(dot(p, vec3(127.1, 311.7, 74.7))) * 43758.5453); }
void main() {
    vec3 dir = normalize(vDir);
    float t = dir.y;
    vec3 col = t > 0.0 ? mix(uHorizon, uTop, sqrt(clamp(t, 0.0, 1.0)))
                       : mix(uHorizon, uBottom, sqrt(clamp(-t, 0.0, 1.0)));
    float sun = max(dot(dir, uToLight), 0.0);
    float s2 = sun * sun, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
    col += (vec3(1.0, 0.92, 0.75) - col) * (s16 * s16 * s16 * 0.5 + s4 * s2 * 0.08) * (1.0 - uStars);
    if (uStars > 0.0 && t > 0.02) {
        vec3 cell = floor(dir * 140.0);
        float h = hash(cell);
        if (h > 0.985) {
            vec3 c = (cell + 0.5) / 140.0;
            float d = length(dir - normalize(c)) * 140.0;
            col += vec3(smoothstep(0.5, 0.0, d)) * (h - 0.985) * 60.0 * uStars * smoothstep(0.02, 0.2, t);
        }
    }
    fragColor = vec4(col, 1.0);
}
)";

// Positions arrive in world space, already turned towards the camera by the CPU half, so no model
// matrix is applied.
const char* kFxVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aKind;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
out float vKind;
out vec3 vWorld;
void main() {
    vColor = aColor;
    vUv = aUv;
    vKind = aKind;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The kind is a float that is equal on all corners of a triangle, and the tests sit half way
// between the whole numbers so that interpolation error cannot switch the shape. Ribbons soften
// only across their width, in uv.x. Contact shadows skip the fog, which would otherwise turn the
// dark blob into a fog-coloured one.
const char* kFxFs = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
in float vKind;
in vec3 vWorld;
uniform vec3 uCamPos;
uniform int uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
    float r = length(vUv);
    float a = 1.0;
    vec3 col = vColor.rgb;
    if (vKind < 0.5) {          // soft round
        a = 1.0 - smoothstep(0.55, 1.0, r);
        col += (vec3(1.0) - col) * (1.0 - smoothstep(0.0, 0.45, r)) * 0.35;
    } else if (vKind < 1.5) {   // square
        a = 1.0;
    } else if (vKind < 2.5) {   // ribbon: soft edges
        a = 1.0 - smoothstep(0.55, 1.0, abs(vUv.x));
    } else {                    // contact shadow
        a = pow(1.0 - smoothstep(0.0, 1.0, r), 1.6);
    }
    if (uFogOn != 0 && vKind < 2.5) {
        float d = length(vWorld - uCamPos);
        col = mix(col, uFogColor, clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.01), 0.0, 1.0));
    }
    fragColor = vec4(col, vColor.a * a);
}
)";

// Works in the UI's own coordinates; uProj, set in DrawImGui, does the scaling and the flip of y.
const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// The font atlas has one channel, so red is the coverage and multiplies only the alpha; the colour
// comes from the vertex alone.
const char* kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * vec4(1.0, 1.0, 1.0, texture(uTex, vUv).r); }
)";

// Returns 0 on failure with the driver's log in `error`, cut to the buffer's size, and leaves no
// shader object behind. `text` has to stay a named variable because src points into it until
// glShaderSource has copied the characters.
GLuint Compile(GLenum type, const char* source, std::string& error) {
    const std::string text = ShaderSource(source);
    const char* src = text.c_str();
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds a program from two sources, or returns 0 with `error` filled in and everything created so
// far deleted.
GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked for deletion and goes away together with the program, so
    // nobody has to keep the two names.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// One object's data as the mesh shader reads it. All members are floats without padding, 38 of
// them or 152 bytes, and the vector is copied into the buffer as it is, so a change here needs the
// same change in InstancePointers and kMeshVs.
struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float params[4];
    float tex[4];
    float feet;
};

Instance MakeInstance(const MeshDraw& d, bool translucent) {
    Instance in{};
    std::memcpy(in.model, glm::value_ptr(d.model), sizeof in.model);
    // Normals need the inverse transpose to stay perpendicular under uneven scale: a model
    // stretched by 2 along x multiplies a normal's x by 0.5. The shader normalises the result per
    // pixel.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(d.model)));
    std::memcpy(in.normal, glm::value_ptr(nm), sizeof in.normal);
    std::memcpy(in.color, glm::value_ptr(d.color), sizeof in.color);
    in.params[0] = d.gloss;
    in.params[1] = float(int(d.pattern));
    in.params[2] = d.unlit ? 1.f : 0.f;
    // Jelly sits in the opaque list with full alpha, yet still asks the shader for the translucent
    // look.
    in.params[3] = translucent || d.jelly ? 1.f : 0.f;
    in.tex[0] = d.texOffset.x;
    in.tex[1] = d.texOffset.y;
    in.tex[2] = d.texScale.x;
    in.tex[3] = d.texScale.y;
    // -1 passes through unchanged and tells the vertex shader that there are no feet.
    in.feet = float(d.feet);
    return in;
}

// Points the bound VAO's instance attributes at `first` in the bound instance buffer.
void InstancePointers(size_t first) {
    // Neither GL 3.3 nor ES 3.0 can start an instanced draw at a given instance, so the start is
    // built into the pointers instead: instance 10 begins at byte 1520. The mesh's VAO and the
    // instance buffer must both be bound, because each call records the current buffer in the
    // current VAO.
    const GLsizei st = sizeof(Instance);
    const size_t base = first * sizeof(Instance);
    auto at = [&](size_t off) { return reinterpret_cast<void*>(base + off); };
    // A mat4 attribute takes up four locations, one per column of 16 bytes; the mat3 below takes
    // three of 12 bytes.
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(GLuint(3 + c), 4, GL_FLOAT, GL_FALSE, st, at(offsetof(Instance, model) + size_t(c) * 16));
    for (int c = 0; c < 3; ++c)
        glVertexAttribPointer(GLuint(7 + c), 3, GL_FLOAT, GL_FALSE, st, at(offsetof(Instance, normal) + size_t(c) * 12));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, st, at(offsetof(Instance, color)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, st, at(offsetof(Instance, params)));
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, st, at(offsetof(Instance, tex)));
    glVertexAttribPointer(13, 1, GL_FLOAT, GL_FALSE, st, at(offsetof(Instance, feet)));
}

// GL buffers of one mesh. `version` is the source version last taken over, and `lastUsed` is the
// frame in which a custom mesh was last asked for. Copies share the same GL names, so only one of
// them may be released.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    uint64_t version = 0;
    int64_t lastUsed = 0;
    void Release() {
        if (ibo) glDeleteBuffers(1, &ibo);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
        // Zeroed so that a second Release does nothing and a later Upload creates fresh objects.
        vao = vbo = ibo = 0;
        count = 0;
    }
};

// Interleaves position, normal and uv into 8 floats (32 bytes) per vertex and sends them with the
// indices. The first call creates the objects and the vertex layout; later calls only replace the
// contents, so the VAO stays valid when the mesh changes.
void Upload(GpuMesh& g, const MeshData& src) {
    const MeshData* m = &src;
    MeshData fixed;
    // The source is const, so missing or mismatched normals are computed on a copy.
    if (src.normals.size() != src.vertices.size()) {
        fixed = src;
        fixed.RecalculateNormals();
        m = &fixed;
    }
    const size_t n = m->vertices.size();
    std::vector<float> v;
    v.reserve(n * 8);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = m->vertices[i];
        Vector3 nn = i < m->normals.size() ? m->normals[i] : Vector3(0, 1, 0);
        // A uv list shorter than the vertex list is allowed; the remaining vertices get (0, 0).
        Vector2 uv = i < m->uv.size() ? m->uv[i] : Vector2(0.f);
        v.insert(v.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y});
    }
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        // The VAO has to be bound before the index buffer, because that binding is stored in the
        // VAO. The array buffer is remembered only through the pointer calls below.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
        // Enables the per-instance attributes with divisor 1, so they advance once per object and
        // not once per vertex. Their pointers are still unset here; InstancePointers fills them in
        // before each draw.
        for (GLuint a = 3; a <= 13; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    } else {
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    }
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m->indices.size() * sizeof(uint32_t)), m->indices.data(),
                 GL_DYNAMIC_DRAW);
    g.count = GLsizei(m->indices.size());
    // Unbound so that a later index buffer binding cannot slip into this mesh's VAO.
    glBindVertexArray(0);
}

}  // namespace

// Everything that lives as long as the renderer, kept out of the header. The two nested targets
// follow one rule: sizes are recorded only after success, so a failed Make leaves an empty target
// with fbo 0.
struct GlRenderer::Impl {
    // The multisampled target everything is drawn into, resolved into the window at the end of a frame.
    struct Msaa {
        GLuint fbo = 0, color = 0, depth = 0;  // depth carries the UI masks' stencil too
        int w = 0, h = 0, samples = 0;
        void Release() {
            if (fbo) glDeleteFramebuffers(1, &fbo);
            if (color) glDeleteRenderbuffers(1, &color);
            if (depth) glDeleteRenderbuffers(1, &depth);
            fbo = color = depth = 0;
            w = h = samples = 0;
        }
        // False when the driver refuses a target of this many samples.
        bool Make(int width, int height, int n) {
            // A target is rebuilt as a whole, never resized, so the old objects go first.
            Release();
            glGenFramebuffers(1, &fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glGenRenderbuffers(1, &color);
            glBindRenderbuffer(GL_RENDERBUFFER, color);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            // Colour and depth must have the same number of samples, or the framebuffer would be
            // incomplete.
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH24_STENCIL8, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
            // A driver may report trouble as an incomplete framebuffer or as an error from the
            // storage calls, so both are checked.
            const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && glGetError() == GL_NO_ERROR;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glBindRenderbuffer(GL_RENDERBUFFER, 0);
            if (!ok) {
                Release();
                return false;
            }
            w = width;
            h = height;
            samples = n;
            return true;
        }
    } msaa;
    // The smaller target the scene is drawn into when it renders below the window's resolution.
    struct Scaled {
        GLuint fbo = 0, color = 0, depth = 0;
        int w = 0, h = 0;
        void Release() {
            if (fbo) glDeleteFramebuffers(1, &fbo);
            if (color) glDeleteTextures(1, &color);
            if (depth) glDeleteRenderbuffers(1, &depth);
            fbo = color = depth = 0;
            w = h = 0;
        }
        // Colour is a texture here because DrawScene samples it afterwards. There is one sample
        // per pixel and no stencil: the UI masks, which need a stencil, are drawn later and not
        // into this target.
        bool Make(int width, int height) {
            Release();
            glGenFramebuffers(1, &fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glGenTextures(1, &color);
            glBindTexture(GL_TEXTURE_2D, color);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Without clamping, linear filtering at the border would mix in pixels from the
            // opposite edge.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
            const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && glGetError() == GL_NO_ERROR;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glBindRenderbuffer(GL_RENDERBUFFER, 0);
            glBindTexture(GL_TEXTURE_2D, 0);
            if (!ok) {
                Release();
                return false;
            }
            w = width;
            h = height;
            return true;
        }
    } scaled;
    bool scaledRefused = false;  // the driver refused the smaller target once: full size from then on
    GLuint upscale = 0;
    GLint upscaleTex = -1;
    // The sample count in force; 0 means drawing straight into the window. SetSamples sets it and
    // BeginFrame may drop it back to 0.
    int wantSamples = 0;
    GLuint mesh = 0, sky = 0, fx = 0, ui = 0;
    GLuint skyVao = 0;
    GLuint fxVao = 0, fxVbo = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    GLuint fontTex = 0;
    // One instance buffer shared by all meshes, refilled for each scene.
    GLuint instVbo = 0;
    std::vector<Instance> instances;
    GpuMesh prims[int(PrimitiveMesh::Custom)];
    std::unordered_map<uint64_t, GpuMesh> custom;
    int64_t frame = 0;
    // Filled by position in Init, so the order of these members must match the lists there. The
    // same goes for the sky and effect locations below.
    struct MeshUniforms {
        GLint viewProj, toLight, lightColor, ambient, skyTop, camPos, fogOn, fogColor, fog, feet;
    } mu{};
    struct SkyUniforms {
        GLint basis, tan, top, horizon, bottom, toLight, stars;
    } su{};
    struct FxUniforms {
        GLint viewProj, camPos, fogOn, fogColor, fog;
    } fu{};
    GLint uiProj = -1, uiTex = -1;

    // Returns the buffers for a draw. Built-in meshes were uploaded in Init; a custom one is
    // looked up by component id and uploaded again when its version differs. The result may have
    // count 0, which the caller must skip.
    GpuMesh* MeshFor(const MeshDraw& d) {
        if (d.mesh != PrimitiveMesh::Custom) return &prims[int(d.mesh)];
        GpuMesh& g = custom[d.customId];
        g.lastUsed = frame;
        // A new map entry starts with version 0, so the check on vao makes sure that a mesh which
        // is itself at version 0 is uploaded too.
        if (g.version != d.customVersion || !g.vao) {
            std::string why;
            if (!d.custom->data.Validate(&why)) {
                g.count = 0;
                g.version = d.customVersion;  // a broken mesh is skipped until it changes again
                return &g;
            }
            Upload(g, d.custom->data);
            g.version = d.customVersion;
        }
        return &g;
    }
    // Frees custom meshes not drawn for more than 120 frames, for instance after their object is
    // gone. It runs on every 60th frame, so a mesh really lives 121 to 180 frames after its last
    // use.
    void DropUnused() {
        for (auto it = custom.begin(); it != custom.end();) {
            if (frame - it->second.lastUsed > 120) {
                // The struct has no destructor that frees GL objects, so Release must come before
                // the erase.
                it->second.Release();
                it = custom.erase(it);
            } else {
                ++it;
            }
        }
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

// Needs the GL context to be current still. It also works after an Init that stopped half way,
// because GL ignores the name 0 when deleting buffers and vertex arrays.
GlRenderer::~GlRenderer() {
    auto& I = *impl_;
    for (auto& p : I.prims) p.Release();
    for (auto& [id, g] : I.custom) g.Release();
    GLuint bufs[] = {I.fxVbo, I.uiVbo, I.uiIbo, I.instVbo};
    glDeleteBuffers(4, bufs);
    GLuint vaos[] = {I.skyVao, I.fxVao, I.uiVao};
    glDeleteVertexArrays(3, vaos);
    if (I.fontTex) glDeleteTextures(1, &I.fontTex);
    I.msaa.Release();
    I.scaled.Release();
    for (GLuint p : {I.mesh, I.sky, I.fx, I.ui, I.upscale})
        if (p) glDeleteProgram(p);
}

// Links the programs first and returns at the first failure with the reason in `error`. What was
// made up to that point stays in Impl for the destructor to free.
bool GlRenderer::Init(std::string& error) {
    auto& I = *impl_;
    I.mesh = Link(kMeshVs, kMeshFs, error);
    if (!I.mesh) return false;
    I.sky = Link(kSkyVs, kSkyFs, error);
    if (!I.sky) return false;
    I.fx = Link(kFxVs, kFxFs, error);
    if (!I.fx) return false;
    I.ui = Link(kUiVs, kUiFs, error);
    if (!I.ui) return false;
    I.upscale = Link(kUpscaleVs, kUpscaleFs, error);
    if (!I.upscale) return false;
    // A uniform the driver has optimised away gives -1, and GL ignores writes to that location.
    auto U = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    I.mu = {U(I.mesh, "uViewProj"), U(I.mesh, "uToLight"), U(I.mesh, "uLightColor"), U(I.mesh, "uAmbient"),
            U(I.mesh, "uSkyTop"),   U(I.mesh, "uCamPos"),  U(I.mesh, "uFogOn"),     U(I.mesh, "uFogColor"),
            U(I.mesh, "uFog"),      U(I.mesh, "uFeet")};
    glGenBuffers(1, &I.instVbo);
    I.su = {U(I.sky, "uBasis"), U(I.sky, "uTan"),   U(I.sky, "uTop"),  U(I.sky, "uHorizon"),
            U(I.sky, "uBottom"),      U(I.sky, "uToLight"), U(I.sky, "uStars")};
    I.fu = {U(I.fx, "uViewProj"), U(I.fx, "uCamPos"), U(I.fx, "uFogOn"), U(I.fx, "uFogColor"), U(I.fx, "uFog")};
    I.uiProj = U(I.ui, "uProj");
    I.uiTex = U(I.ui, "uTex");
    I.upscaleTex = U(I.upscale, "uTex");

    // Relies on PrimitiveMesh::Custom being the last enum value: the ones before it are the
    // built-in shapes and the index into prims.
    for (int m = 0; m < int(PrimitiveMesh::Custom); ++m) Upload(I.prims[m], BuildPrimitive(PrimitiveMesh(m), 24));

    // Stays without attributes. A core profile refuses to draw with no VAO bound, even when the
    // shader makes its corners from gl_VertexID.
    glGenVertexArrays(1, &I.skyVao);

    glGenVertexArrays(1, &I.fxVao);
    glGenBuffers(1, &I.fxVbo);
    glBindVertexArray(I.fxVao);
    glBindBuffer(GL_ARRAY_BUFFER, I.fxVbo);
    // Offsets and stride come from EffectVertex itself, so reordering its members is harmless;
    // changing their types or sizes is not.
    const GLsizei stride = sizeof(EffectVertex);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(EffectVertex, pos)));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(EffectVertex, color)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(EffectVertex, kind)));

    glGenVertexArrays(1, &I.uiVao);
    glGenBuffers(1, &I.uiVbo);
    glGenBuffers(1, &I.uiIbo);
    glBindVertexArray(I.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, I.uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, I.uiIbo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // ImGui packs a colour into four bytes; normalising turns 255 into 1.0 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    // A single check at the end is enough to notice a failed setup call, because GL keeps an error
    // until it is read.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up";
        return false;
    }
    return true;
}

// May be called again to replace the atlas, as the texture name is reused. Until the first call
// DrawImGui draws nothing.
void GlRenderer::SetFontAtlas(const unsigned char* alpha, int width, int height) {
    auto& I = *impl_;
    if (!I.fontTex) glGenTextures(1, &I.fontTex);
    glBindTexture(GL_TEXTURE_2D, I.fontTex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are one byte per pixel and tightly packed. With the default alignment of 4, a width
    // such as 510 would be read as 512 and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
}

// Chooses the multisampling for the following frames. 1 or less turns it off and counts as
// success; a larger request is cut to what the driver offers, so 8 becomes 4 where the limit is 4.
// On failure it is off and `why` tells the reason.
bool GlRenderer::SetSamples(int samples, std::string& why) {
    auto& I = *impl_;
    I.msaa.Release();
    I.wantSamples = 0;
    if (samples <= 1) return true;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    if (most < 2) {
        why = "the driver offers no multisampling";
        return false;
    }
    I.wantSamples = std::min(samples, int(most));
    // A small trial target: a refusal shows now rather than mid-run.
    if (!I.msaa.Make(16, 16, I.wantSamples)) {
        why = "the driver refused a " + std::to_string(I.wantSamples) + "-sample target";
        I.wantSamples = 0;
        return false;
    }
    return true;
}

// The count actually in use, which can be lower than the one requested and can fall to 0 in
// BeginFrame.
int GlRenderer::samples() const { return impl_->wantSamples; }

// Starts a frame of w by h pixels, and has to come before DrawScene because it binds the target.
// The multisampled one is rebuilt only when the size has changed; the small trial target from
// SetSamples is replaced this way in the first frame.
void GlRenderer::BeginFrame(int w, int h, bool bars) {
    auto& I = *impl_;
    ++I.frame;
    drawCalls_ = 0;
    if (I.wantSamples > 1 && (I.msaa.w != w || I.msaa.h != h || !I.msaa.fbo) && !I.msaa.Make(w, h, I.wantSamples))
        I.wantSamples = 0;  // refused at this size: draw straight into the window from now on
    // Must follow Make, which leaves framebuffer 0 bound.
    glBindFramebuffer(GL_FRAMEBUFFER, I.wantSamples > 1 ? I.msaa.fbo : 0);
    glViewport(0, 0, w, h);
    // glClear obeys both the scissor box and the depth mask, so leftovers from the last frame
    // would keep parts of the target from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (!bars) return;  // the scene's own clear covers everything
    glClearColor(0.06f, 0.05f, 0.1f, 1.f);  // the bars beside a 9:16 game
    glClear(GL_COLOR_BUFFER_BIT);
}

// Draws the scene into the viewport and returns the rectangle it was really rendered at. A
// viewport of 1080 by 1920 at scale 0.5 is drawn at 540 by 960 and then stretched. When rounding
// leaves either side no smaller than the viewport, the detour is skipped and the scene is drawn
// directly.
ViewportPx GlRenderer::DrawScene(const SceneDrawList& L, const ViewportPx& vp, float scale) {
    auto& I = *impl_;
    scale = std::clamp(scale, 0.1f, 1.f);
    const int sw = std::max(1, int(std::lround(float(vp.w) * scale)));
    const int sh = std::max(1, int(std::lround(float(vp.h) * scale)));
    if (sw >= vp.w || sh >= vp.h || I.scaledRefused) {
        DrawSceneInto(L, vp);
        return vp;
    }
    if ((I.scaled.w != sw || I.scaled.h != sh || !I.scaled.fbo) && !I.scaled.Make(sw, sh)) {
        I.scaledRefused = true;
        DrawSceneInto(L, vp);
        return vp;
    }
    // Inside the smaller target the scene starts at 0, 0; the offset within the window comes back
    // with the glViewport below.
    DrawSceneInto(L, {0, 0, sw, sh}, I.scaled.fbo);
    // Back to the target BeginFrame chose, so that the UI that follows lands on top of the
    // stretched scene.
    glBindFramebuffer(GL_FRAMEBUFFER, I.wantSamples > 1 && I.msaa.fbo ? I.msaa.fbo : 0);
    glViewport(vp.x, vp.y, vp.w, vp.h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(I.upscale);
    glUniform1i(I.upscaleTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, I.scaled.color);
    // The empty VAO serves here too, as this shader also makes its triangle from the vertex
    // number.
    glBindVertexArray(I.skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return {0, 0, sw, sh};
}

// Draws opaque meshes first, with depth writes, then the blended parts: shadows, effects and
// translucent meshes. A target of 0 keeps the framebuffer that is already bound. On the way out it
// restores the state the UI pass and the next clear expect.
void GlRenderer::DrawSceneInto(const SceneDrawList& L, const ViewportPx& vp, unsigned target) {
    auto& I = *impl_;
    if (target) glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(vp.x, vp.y, vp.w, vp.h);
    glEnable(GL_SCISSOR_TEST);
    // The viewport does not limit glClear, the scissor does; without it the clear would wipe the
    // bars beside the game.
    glScissor(vp.x, vp.y, vp.w, vp.h);
    Vector3 clear = L.skyGradient ? L.sky.horizon : Vector3(L.clearColor);
    glClearColor(clear.x, clear.y, clear.z, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!L.hasCamera) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal, since geometry at the far plane has exactly the cleared depth of 1.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our view matrix mirrors z (cameras look down +z), so outward faces arrive clockwise.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    glUseProgram(I.mesh);
    glUniformMatrix4fv(I.mu.viewProj, 1, GL_FALSE, glm::value_ptr(L.viewProj));
    // Normalised again because the default direction in SceneDrawList is not quite of unit length.
    glUniform3fv(I.mu.toLight, 1, glm::value_ptr(glm::normalize(L.toLight)));
    glUniform3fv(I.mu.lightColor, 1, glm::value_ptr(L.lightColor));
    glUniform3fv(I.mu.ambient, 1, glm::value_ptr(L.ambient));
    // Without a gradient the shader still needs a colour for light from above, so a pale blue
    // stands in.
    Vector3 skyTop = L.skyGradient ? L.sky.top : Vector3(0.6f, 0.75f, 1.f);
    glUniform3fv(I.mu.skyTop, 1, glm::value_ptr(skyTop));
    glUniform3fv(I.mu.camPos, 1, glm::value_ptr(L.cameraPos));
    glUniform1i(I.mu.fogOn, L.fog ? 1 : 0);
    glUniform3fv(I.mu.fogColor, 1, glm::value_ptr(L.fogColor));
    glUniform2f(I.mu.fog, L.fogStart, L.fogEnd);
    if (!L.feet.empty())
        glUniformMatrix4fv(I.mu.feet, GLsizei(L.feet.size()), GL_FALSE, glm::value_ptr(L.feet.front()));

    // All instances of the frame go into one buffer; each run of one mesh is one instanced draw.
    I.instances.clear();
    // Opaque first, translucent after: translucent mesh i is instance opaque.size() + i, which is
    // why drawMeshes is given that offset. Both loops must keep the order of their lists.
    for (const MeshDraw& d : L.opaque) I.instances.push_back(MakeInstance(d, false));
    for (const MeshDraw& d : L.translucent) I.instances.push_back(MakeInstance(d, true));
    glBindBuffer(GL_ARRAY_BUFFER, I.instVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(I.instances.size() * sizeof(Instance)), I.instances.data(),
                 GL_STREAM_DRAW);
    // Walks a list in runs of equal mesh. Three cubes followed by two spheres take two draw calls.
    // In the translucent list, sorted by depth, cube, sphere, cube takes three, because the order
    // must be kept.
    auto drawMeshes = [&](const std::vector<MeshDraw>& list, size_t firstInstance) {
        for (size_t i = 0; i < list.size();) {
            const MeshDraw& d = list[i];
            size_t j = i + 1;
            // Two custom entries can be entirely different meshes, so each one gets a draw of its
            // own.
            if (d.mesh != PrimitiveMesh::Custom)
                while (j < list.size() && list[j].mesh == d.mesh) ++j;
            GpuMesh* g = I.MeshFor(d);
            // Skips meshes that failed validation or have no indices.
            if (g && g->count) {
                glBindVertexArray(g->vao);
                glBindBuffer(GL_ARRAY_BUFFER, I.instVbo);
                InstancePointers(firstInstance + i);
                // Planes and quads are seen from both sides.
                bool twoSided = d.mesh == PrimitiveMesh::Plane || d.mesh == PrimitiveMesh::Quad;
                if (twoSided) glDisable(GL_CULL_FACE);
                glDrawElementsInstanced(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr, GLsizei(j - i));
                // Culling is switched back on without asking, so callers must have it enabled
                // before they use this lambda.
                if (twoSided) glEnable(GL_CULL_FACE);
                ++drawCalls_;
            }
            i = j;
        }
    };
    drawMeshes(L.opaque, 0);

    if (L.skyGradient) {
        // After the opaque meshes, at the far plane: only the pixels they left are shaded.
        glDepthMask(GL_FALSE);
        glUseProgram(I.sky);
        glm::mat3 basis(L.cameraRight, L.cameraUp, L.cameraForward);
        glUniformMatrix3fv(I.su.basis, 1, GL_FALSE, glm::value_ptr(basis));
        float ty = std::tan(L.fovY * 0.5f * math::Deg2Rad);
        // For a field of view of 60 degrees ty is tan(30) = 0.577; in a 9:16 viewport x gets 0.577
        // * 9 / 16 = 0.325. The max keeps a height of 0 from dividing.
        glUniform2f(I.su.tan, ty * float(vp.w) / float(std::max(vp.h, 1)), ty);
        glUniform3fv(I.su.top, 1, glm::value_ptr(L.sky.top));
        glUniform3fv(I.su.horizon, 1, glm::value_ptr(L.sky.horizon));
        glUniform3fv(I.su.bottom, 1, glm::value_ptr(L.sky.bottom));
        glUniform3fv(I.su.toLight, 1, glm::value_ptr(glm::normalize(L.toLight)));
        glUniform1f(I.su.stars, L.sky.stars);
        glBindVertexArray(I.skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++drawCalls_;
    }


    glEnable(GL_BLEND);
    // Alpha is blended with its own factors so that an opaque target stays opaque: 0.5 over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended triangles still test against the solid meshes but leave no depth, so they do not cut
    // holes into each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);

    // The whole list is one draw in the order CollectScene wrote it. The buffer is refilled on
    // each call, so shadows and effects can share it.
    auto drawFx = [&](const std::vector<EffectVertex>& v) {
        if (v.empty()) return;
        glUseProgram(I.fx);
        glUniformMatrix4fv(I.fu.viewProj, 1, GL_FALSE, glm::value_ptr(L.viewProj));
        glUniform3fv(I.fu.camPos, 1, glm::value_ptr(L.cameraPos));
        glUniform1i(I.fu.fogOn, L.fog ? 1 : 0);
        glUniform3fv(I.fu.fogColor, 1, glm::value_ptr(L.fogColor));
        glUniform2f(I.fu.fog, L.fogStart, L.fogEnd);
        glBindVertexArray(I.fxVao);
        glBindBuffer(GL_ARRAY_BUFFER, I.fxVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(EffectVertex)), v.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size()));
        ++drawCalls_;
    };
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the shadow blobs towards the eye in depth only, which keeps them from flickering
    // against the ground at flat viewing angles.
    glPolygonOffset(-1.f, -4.f);
    drawFx(L.shadows);
    glDisable(GL_POLYGON_OFFSET_FILL);
    drawFx(L.effects);

    if (!L.translucent.empty()) {
        // Depth first, colour after, drawn only where a surface is the nearest translucent one: a jelly body
        // shows its skin, not its own back, limbs and face through itself.
        glUseProgram(I.mesh);
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        // The first pass writes depth alone and leaves the nearest translucent surface at each
        // pixel; meshes behind solid ones still fail against the opaque depth.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_TRUE);
        drawMeshes(L.translucent, L.opaque.size());
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_FALSE);
        // Only fragments with exactly the stored depth get coloured. This works because both
        // passes use the same program, matrices and instances; a different vertex calculation in
        // one of them would leave gaps.
        glDepthFunc(GL_EQUAL);
        glEnable(GL_BLEND);
        drawMeshes(L.translucent, L.opaque.size());
        // Restored at once, since the depth function would otherwise stay on GL_EQUAL for whatever
        // is drawn next.
        glDepthFunc(GL_LEQUAL);
    }

    // The UI pass and the next clear rely on this: depth writes on, and blending, culling, depth
    // test and scissor off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    if (I.frame % 60 == 0) I.DropUnused();
}

namespace {
// Maps a mask's comparison to GL. Always, Disabled and unknown values become GL_ALWAYS, so an
// unexpected number shows the element and does not hide it.
GLenum GlCompare(int c) {
    switch (c) {
        case stencil::Never: return GL_NEVER;
        case stencil::Less: return GL_LESS;
        case stencil::Equal: return GL_EQUAL;
        case stencil::LessEqual: return GL_LEQUAL;
        case stencil::Greater: return GL_GREATER;
        case stencil::NotEqual: return GL_NOTEQUAL;
        case stencil::GreaterEqual: return GL_GEQUAL;
        default: return GL_ALWAYS;
    }
}
// Unknown operations become GL_KEEP and leave the mask untouched.
GLenum GlOp(int o) {
    switch (o) {
        case stencil::Zero: return GL_ZERO;
        case stencil::Replace: return GL_REPLACE;
        case stencil::IncrementSaturate: return GL_INCR;
        case stencil::DecrementSaturate: return GL_DECR;
        case stencil::Invert: return GL_INVERT;
        case stencil::IncrementWrap: return GL_INCR_WRAP;
        case stencil::DecrementWrap: return GL_DECR_WRAP;
        default: return GL_KEEP;
    }
}
// The UI masks' state from a StencilCallback; the default state switches the test off.
void ApplyStencil(const stencil::State& s) {
    const GLboolean c = s.colorMask ? GL_TRUE : GL_FALSE;
    // Set before the early return below, because a state can hide its colour without using the
    // stencil at all.
    glColorMask(c, c, c, c);
    // A test that passes everywhere still matters when it writes: that is how a mask's shape gets
    // into the stencil. Only without writes can it be switched off.
    const bool idle = (s.comp == stencil::Always || s.comp == stencil::Disabled) && !s.writes();
    if (idle) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GlCompare(s.comp), s.ref & 255, GLuint(s.readMask & 255));
    // The depth test is off in the UI pass, so a fragment that passes the stencil test takes the
    // third operation.
    glStencilOp(GL_KEEP, GL_KEEP, GlOp(s.op));
    glStencilMask(GLuint(s.writeMask & 255));
}
// Full write mask included, because glClear on the stencil obeys it.
void ResetStencil() {
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
}
}  // namespace

// Draws ImGui's lists over the whole framebuffer in their given order, with stencil changes
// arriving between the commands as callbacks. It returns early when there is nothing to draw or no
// font atlas has been set.
void GlRenderer::DrawImGui(const ImDrawData* data, int fbW, int fbH) {
    auto& I = *impl_;
    if (!data || data->CmdListsCount == 0 || !I.fontTex) return;
    glViewport(0, 0, fbW, fbH);
    // Masks start from a clear stencil every frame.
    glDisable(GL_SCISSOR_TEST);
    // Must precede the clear: a narrow stencil write mask left over from before would let old mask
    // bits survive.
    ResetStencil();
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(I.ui);
    float L = data->DisplayPos.x, R = data->DisplayPos.x + data->DisplaySize.x;
    float T = data->DisplayPos.y, B = data->DisplayPos.y + data->DisplaySize.y;
    // An orthographic projection, column by column. ImGui's y grows downwards, so T maps to +1 and
    // B to -1.
    const float proj[16] = {2.f / (R - L), 0, 0, 0, 0, 2.f / (T - B), 0, 0, 0, 0, -1, 0,
                            (R + L) / (L - R), (T + B) / (B - T), 0, 1};
    glUniformMatrix4fv(I.uiProj, 1, GL_FALSE, proj);
    glUniform1i(I.uiTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, I.fontTex);
    glBindVertexArray(I.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, I.uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, I.uiIbo);
    const float sx = data->FramebufferScale.x, sy = data->FramebufferScale.y;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* cl = data->CmdLists[n];
        // Each list replaces the contents of the same two buffers, so its commands have to be
        // issued before the next list is uploaded.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(cl->VtxBuffer.Size * int(sizeof(ImDrawVert))), cl->VtxBuffer.Data,
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(cl->IdxBuffer.Size * int(sizeof(ImDrawIdx))),
                     cl->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : cl->CmdBuffer) {
            if (cmd.UserCallback) {
                // StencilCallback is recognised by its address and not called; its user data is
                // not a pointer but the mask state packed into 32 bits. Other callbacks are run,
                // except ImGui's reset marker, which is a special value and not a function.
                if (cmd.UserCallback == StencilCallback)
                    ApplyStencil(UnpackStencil(uint32_t(reinterpret_cast<uintptr_t>(cmd.UserCallbackData))));
                else if (cmd.UserCallback != ImDrawCallback_ResetRenderState)
                    cmd.UserCallback(cl, &cmd);
                continue;
            }
            float x0 = (cmd.ClipRect.x - data->DisplayPos.x) * sx, y0 = (cmd.ClipRect.y - data->DisplayPos.y) * sy;
            float x1 = (cmd.ClipRect.z - data->DisplayPos.x) * sx, y1 = (cmd.ClipRect.w - data->DisplayPos.y) * sy;
            // An empty clip rectangle draws nothing, and glScissor would raise an error for a
            // negative size.
            if (x1 <= x0 || y1 <= y0) continue;
            // Clip rectangles count from the top, GL from the bottom: in a framebuffer 1000 high,
            // a clip from y 100 to 300 becomes a box starting at 700 with height 200.
            glScissor(int(x0), int(float(fbH) - y1), int(x1 - x0), int(y1 - y0));
            DrawElementsBaseVertex(GL_TRIANGLES, GLsizei(cmd.ElemCount),
                                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                     reinterpret_cast<void*>(intptr_t(cmd.IdxOffset * sizeof(ImDrawIdx))),
                                     GLint(cmd.VtxOffset));
            ++drawCalls_;
        }
    }
    // A list may end with a mask still active; without this the next frame's scene would be drawn
    // through it or without colour.
    ResetStencil();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Resolves the samples into the window and leaves the window bound. Without multisampling the
// frame is already there. Source and destination have the same size, as a multisample resolve
// requires.
void GlRenderer::EndFrame() {
    auto& I = *impl_;
    if (I.wantSamples <= 1 || !I.msaa.fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, I.msaa.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, I.msaa.w, I.msaa.h, 0, 0, I.msaa.w, I.msaa.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Blocks until the GPU has completed all commands issued so far.
void GlRenderer::Finish() { glFinish(); }

// Returns the window's back buffer as tightly packed RGB, top row first. With multisampling it has
// to follow EndFrame, since before that the picture is still in the other target.
std::vector<uint8_t> GlRenderer::ReadPixels(int w, int h) const {
    // RGBA is the one format every GL and GL ES reads back; the alpha is dropped here.
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // Packs in place from front to back. The write position i * 3 never passes the read position i
    // * 4, so no pixel is overwritten before it has been read.
    for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i)
        for (size_t c = 0; c < 3; ++c) px[i * 3 + c] = px[i * 4 + c];
    px.resize(size_t(w) * size_t(h) * 3);
    // GL rows run bottom-up; files top-down.
    const size_t row = size_t(w) * 3;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends towards the middle; with an odd height the middle row stays where
    // it is.
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = px.data() + size_t(y) * row;
        uint8_t* b = px.data() + size_t(h - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    return px;
}

}  // namespace jd::gfx
