// jelly_window_check: a jelly body is one soft solid in a real window. Jelly balls of three sizes, seen
// from behind and from the side, are drawn twice: once with a dark "face" inside each ball, at its far
// side, and a gridded track with a black stripe behind it, once with neither. Every probe on a ball must
// read the same in both shots: nothing behind a jelly surface shows through it. A third shot gives the
// middle ball's material a foot's world-to-local matrices (as the body's TransformProvider does), with the
// foot on the ball's near side: the jelly there must look different.
//
//   jelly_window_check DIR      exit 0 when every probe matches, 1 when one does not, 77 without a display
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/sdl_gl/png_writer.hpp"
#include "platform/backend/sdl_gl/window.hpp"
#include "platform/core/engine.hpp"
#include "platform/registration/materials.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/renderer.hpp"

using namespace jd;

namespace {

struct Ball {
    float distance, radius, elevation;  // elevation: degrees above the view axis
};
// Small, blob-sized and giant, one above the other, each a tenth of its distance across; what is behind
// each stays within its own part of the screen.
const Ball kBalls[] = {{3.f, 0.3f, 16.f}, {10.f, 1.f, 0.f}, {40.f, 4.f, -16.f}};

Vector3 Centre(const Ball& b) {
    return {0.f, b.distance * std::tan(b.elevation * math::Deg2Rad), b.distance};
}

MeshRenderer* Mesh(Engine& e, const char* name, PrimitiveMesh mesh, Vector3 at, Vector3 scale, const char* material) {
    GameObject* go = e.CreateGameObject(name);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->SetSharedMaterial(Materials::GetOrCreate(material));
    return r;
}

void BuildScene(Engine& e, bool hidden, bool side, bool feet) {
    RenderSettings::skybox = "";
    RenderSettings::fog = false;
    GameObject* sun = e.CreateGameObject("Sun");
    sun->transform()->SetLocalEulerAngles({50.f, -30.f, 0.f});
    sun->AddComponent<Light>()->intensity = 1.f;
    Materials::GetOrCreate("Ink")->color = Color(0.02f, 0.02f, 0.05f);
    for (const Ball& b : kBalls) {
        const Vector3 at = Centre(b);
        MeshRenderer* ball = Mesh(e, "Jelly", PrimitiveMesh::Sphere, at, Vector3(b.radius * 2.f), "JellyGreen");
        if (feet && b.elevation == 0.f) {
            auto m = Materials::Find("JellyGreen")->Clone();
            const Matrix4 foot = glm::translate(Matrix4(1.f), at - Vector3(0, 0, b.radius)) *
                                 glm::scale(Matrix4(1.f), Vector3(b.radius * 0.6f));
            m->SetMatrix("_LeftFootWorldToLocal", glm::inverse(foot));
            m->SetMatrix("_RightFootWorldToLocal", glm::inverse(foot));
            ball->SetSharedMaterial(m);
        }
        if (!hidden) continue;
        // The face on the far side of the head (or turned half away, seen from the side), and the track
        // with its lines behind the body.
        Vector3 face = side ? glm::normalize(Vector3(1, 0, 1)) : Vector3(0, 0, 1);
        Mesh(e, "Face", PrimitiveMesh::Cube, at + face * (b.radius * 0.55f), Vector3(b.radius * 0.7f), "Ink");
        Vector3 wall = at + Vector3(0, 0, b.radius * 3.f);
        Mesh(e, "Track", PrimitiveMesh::Cube, wall, Vector3(2.6f * b.radius, 2.6f * b.radius, 0.05f), "Track");
        Mesh(e, "Stripe", PrimitiveMesh::Cube, wall - Vector3(0, 0, 0.06f), Vector3(2.6f * b.radius, b.radius * 0.3f, 0.05f),
             "Ink");
    }
    GameObject* camGo = e.CreateGameObject("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 60.f;
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Color(0.7f, 0.85f, 1.f);
    camGo->transform()->SetLocalPosition({0.f, 0.f, 0.f});
    camGo->transform()->LookAt({0.f, 0.f, 1.f});
}

bool Shoot(bool hidden, bool side, bool feet, const std::string& file, int& w, int& h, std::vector<uint8_t>& rgb) {
    sdl_gl::WindowOptions o;
    o.screenshots.push_back({0.3, file});
    o.quitAfter = 0.5;
    o.dataDir = ".";
    {
        Engine engine;
        BuildScene(engine, hidden, side, feet);
        if (sdl_gl::RunWindow(engine, o) != 0) return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return png::DecodeStoredRgb(bytes, w, h, rgb);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: jelly_window_check DIR\n");
        return 2;
    }
    if (!sdl_gl::DisplayAvailable()) {
        std::fprintf(stderr, "jelly_window_check: no display\n");
        return 77;
    }
    LoadMaterials(JD_SOURCE_DIR "/assets/materials.json");
    const std::string dir = argv[1];
    int bad = 0, probes = 0;
    for (bool side : {false, true}) {
        int w = 0, h = 0, w2 = 0, h2 = 0;
        std::vector<uint8_t> with, without;
        const char* view = side ? "side" : "behind";
        if (!Shoot(true, side, false, dir + "/jelly_" + view + "_hidden.png", w, h, with) ||
            !Shoot(false, side, false, dir + "/jelly_" + view + "_bare.png", w2, h2, without) || w != w2 || h != h2) {
            std::fprintf(stderr, "jelly_window_check: no screenshot\n");
            return 1;
        }
        // Probes on a grid, kept where a ball covers the screen in the bare shot (anything but the clear colour).
        for (int y = 4; y < h - 4; y += h / 64) {
            for (int x = 4; x < w - 4; x += w / 32) {
                const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
                const uint8_t* b = &without[i];
                // The bare shot is clear colour everywhere but on the balls.
                if (std::abs(b[0] - 179) + std::abs(b[1] - 217) + std::abs(b[2] - 255) < 12) continue;
                // Skip antialiased silhouette pixels: a probe must be inside a ball in both shots.
                bool inside = true;
                for (int d : {-3, 3})
                    for (int axis = 0; axis < 2; ++axis) {
                        int xx = x + (axis ? d : 0), yy = y + (axis ? 0 : d);
                        const uint8_t* n = &without[(size_t(yy) * size_t(w) + size_t(xx)) * 3];
                        if (std::abs(n[0] - 179) + std::abs(n[1] - 217) + std::abs(n[2] - 255) < 12) inside = false;
                    }
                if (!inside) continue;
                const uint8_t* a = &with[i];
                const bool ok = std::abs(a[0] - b[0]) <= 3 && std::abs(a[1] - b[1]) <= 3 && std::abs(a[2] - b[2]) <= 3;
                ++probes;
                if (!ok) {
                    std::printf("FAIL %s (%d,%d): %d %d %d with what is behind, %d %d %d without\n", view, x, y, a[0],
                                a[1], a[2], b[0], b[1], b[2]);
                    ++bad;
                }
            }
        }
    }
    std::printf("%d probes on jelly, %d show what is behind\n", probes, bad);

    // The foot's pooled colour shows at the middle ball's centre (straight ahead) and nowhere near its rim.
    int w = 0, h = 0;
    std::vector<uint8_t> plain, fed;
    if (!Shoot(false, false, false, dir + "/jelly_plain.png", w, h, plain) ||
        !Shoot(false, false, true, dir + "/jelly_feet.png", w, h, fed)) {
        std::fprintf(stderr, "jelly_window_check: no screenshot\n");
        return 1;
    }
    auto diff = [&](int x, int y) {
        const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
        return std::abs(plain[i] - fed[i]) + std::abs(plain[i + 1] - fed[i + 1]) + std::abs(plain[i + 2] - fed[i + 2]);
    };
    const int centre = diff(w / 2, h / 2), rim = diff(w / 2, h / 2 - int(float(h) * 0.09f));
    std::printf("feet: %d at the foot, %d at the far rim\n", centre, rim);
    if (centre < 30 || rim > 6) ++bad;
    return bad || probes < 20 ? 1 : 0;
}
