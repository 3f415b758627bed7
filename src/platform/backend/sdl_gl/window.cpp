/*
 * Runs the game in an SDL window with an OpenGL context. RunWindow sets up drawing, ImGui and
 * sound, hooks toasts, haptics and step timing into the engine, then repeats one frame closure
 * until something clears its running flag. A frame turns SDL events into input, advances the
 * engine, collects and paints on the CPU, draws with GL, reads pixels for due screenshots and
 * swaps. Layout ties the parts together: it places the game inside the window, sets Screen's size
 * and converts mouse positions. The hooks and closures hold references to RunWindow's locals, so
 * they are removed before it returns.
 */
#include "platform/backend/sdl_gl/window.hpp"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>

#include "platform/audio/audio_source.hpp"
#include "platform/backend/sdl_gl/dev_overlay.hpp"
#include "platform/backend/sdl_gl/draw_list.hpp"
#include "platform/backend/sdl_gl/gl_api.hpp"
#include "platform/backend/sdl_gl/gl_renderer.hpp"
#include "platform/backend/sdl_gl/mixer.hpp"
#include "platform/backend/sdl_gl/png_writer.hpp"
#include "platform/audio/sound_synth.hpp"
#include "platform/backend/sdl_gl/ui_list.hpp"
#include "platform/backend/sdl_gl/ui_paint.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/shot_time.hpp"
#include "platform/core/trace.hpp"
#include "platform/device/system_info.hpp"
#include "platform/device/toast.hpp"
#include "platform/device/vibrator.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/input_log.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_actions.hpp"
#ifdef __EMSCRIPTEN__
#include "platform/backend/web/browser.hpp"
#endif

namespace jd::sdl_gl {

namespace {

namespace fs = std::filesystem;

#ifdef __EMSCRIPTEN__
// A constant rather than another #ifdef, so the frame delay that tests it is compiled in both
// builds.
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif

// Seconds from an arbitrary start, so only differences between two calls mean anything. It is wall
// time; screenshots and the quit time go by Time::time instead.
double Now() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

// The share of the viewport the 3D scene renders at: the render resolution the game asked for (0: the
// native one) over the game's screen, which is the viewport.
float SceneScale() {
    // The tighter of the two ratios wins and the result never exceeds 1. On a 1080x1920 screen a
    // requested 540x1200 gives min(0.5, 0.625) = 0.5. Any size of zero or less, on either side,
    // means full scale.
    const int rw = Display::renderWidth(), rh = Display::renderHeight();
    if (rw <= 0 || rh <= 0 || Screen::width <= 0 || Screen::height <= 0) return 1.f;
    return std::min(1.f, std::min(float(rw) / float(Screen::width), float(rh) / float(Screen::height)));
}

// Game viewport in drawable pixels: the window's own shape from tall phones (9:21) to tablets (3:4),
// centred, bars on the long side beyond that; the HUD is anchored, so every phone shape fills the window.
struct Layout {
    // Both limits are width over height: about 0.4286 for the tallest shape and 0.75 for the
    // widest.
    static constexpr double kTallest = 9.0 / 21.0, kWidest = 3.0 / 4.0;
    int dw = 1, dh = 1;  // drawable
    int ww = 1, wh = 1;  // window (mouse coordinates)
    int vx = 0, vy = 0, vw = 1, vh = 1;  // top-left origin
    // At most one side is cut, since an aspect cannot be past both limits. A 1600x1200 drawable
    // (1.33) keeps its height and gets vw = 900 with vx = 350; a 900x2400 one (0.375) keeps its
    // width and gets vh = 2100 with vy = 150. The sizes are held at 1 or more, which keeps the
    // divisions here and in the callers valid.
    void Update(SDL_Window* win) {
        SDL_GL_GetDrawableSize(win, &dw, &dh);
        SDL_GetWindowSize(win, &ww, &wh);
        dw = std::max(dw, 1);
        dh = std::max(dh, 1);
        const double aspect = double(dw) / double(dh);
        vw = dw;
        vh = dh;
        if (aspect > kWidest) vw = std::max(1, int(std::lround(dh * kWidest)));
        if (aspect < kTallest) vh = std::max(1, int(std::lround(dw / kTallest)));
        vx = (dw - vw) / 2;
        vy = (dh - vh) / 2;
    }
    // Window coordinates to game screen pixels (origin bottom-left), and whether inside the game.
    Vector2 ToGame(int mx, int my, bool* inside = nullptr) const {
        // On a high-DPI display the drawable has more pixels than the window has mouse units, so
        // the position is scaled before the bars are taken off.
        float sx = float(dw) / float(std::max(ww, 1)), sy = float(dh) / float(std::max(wh, 1));
        float x = float(mx) * sx - float(vx), y = float(my) * sy - float(vy);
        // Tested before the clamp below, which would make every point look inside.
        if (inside) *inside = x >= 0 && y >= 0 && x < float(vw) && y < float(vh);
        // A drag that leaves the game sticks to its border pixel. The flip then maps the top row,
        // y = 0, to vh - 1 and the bottom row to 0.
        x = std::clamp(x, 0.f, float(vw - 1));
        y = std::clamp(y, 0.f, float(vh - 1));
        return {x, float(vh) - 1.f - y};
    }
};

// Whether this machine has anything to play sound on. Asking ALSA on a machine without a card fills the
// terminal with its complaints, so look first (an explicit SDL_AUDIODRIVER is always tried).
bool AudioSystemPresent() {
#ifdef __EMSCRIPTEN__
    return true;  // Web Audio; the page resumes it at the first touch, as browsers require
#endif
    if (const char* d = std::getenv("SDL_AUDIODRIVER"); d && *d) return true;
    if (const char* p = std::getenv("PULSE_SERVER"); p && *p) return true;
    // The error_code overload makes a path that cannot be examined count as absent instead of
    // throwing.
    std::error_code ec;
    if (fs::exists("/dev/snd", ec)) return true;
    if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r)
        return fs::exists(fs::path(r) / "pulse/native", ec) || fs::exists(fs::path(r) / "pipewire-0", ec);
    return false;
}

// The SDL audio device feeding the mixer.
class AudioOut {
public:
    // On failure it returns false with the cause in reason_ and leaves the audio subsystem as it
    // found it. On success the device keeps a pointer to `mixer`, which therefore has to live
    // until Close.
    bool Open(Mixer& mixer) {
        if (!AudioSystemPresent()) {
            reason_ = "no sound card or sound server found";
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            reason_ = SDL_GetError();
            return false;
        }
        SDL_AudioSpec want{}, have{};
        want.freq = synth::kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        // SDL calls this on its own audio thread, not on the one that runs the frames. `len` is in
        // bytes and a stereo float frame takes 8, so a buffer of 1024 frames arrives as 8192 and
        // is passed on as 1024.
        want.callback = [](void* user, Uint8* stream, int len) {
            static_cast<Mixer*>(user)->Mix(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)), 2);
        };
        want.userdata = &mixer;
        // The last argument allows no changes to the format, so SDL converts for the hardware and
        // the callback can count on the float stereo layout asked for above.
        dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!dev_) {
            reason_ = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // SDL opens a device paused; the callback starts to run from here.
        SDL_PauseAudioDevice(dev_, 0);
        return true;
    }
    // Does nothing when no device is open, so it may follow a failed Open or a second Close. The
    // subsystem is given back only together with a device, which keeps SDL's count of users
    // balanced.
    void Close() {
        if (dev_) {
            SDL_CloseAudioDevice(dev_);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        dev_ = 0;
    }
    const std::string& reason() const { return reason_; }

private:
    SDL_AudioDeviceID dev_ = 0;
    std::string reason_;
};

// Keys without an entry give KeyCode::None, and the event loop posts no key event for those.
KeyCode MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_a: return KeyCode::A;
        case SDLK_d: return KeyCode::D;
        case SDLK_s: return KeyCode::S;
        case SDLK_w: return KeyCode::W;
        case SDLK_r: return KeyCode::R;
        case SDLK_p: return KeyCode::P;
        case SDLK_F1: return KeyCode::F1;
        case SDLK_F2: return KeyCode::F2;
        case SDLK_F3: return KeyCode::F3;
        case SDLK_F4: return KeyCode::F4;
        default:
            // Relies on the digits being consecutive in both enums: SDLK_3 becomes Alpha0 + 3.
            if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
            return KeyCode::None;
    }
}

// A message waiting in RunWindow's queue and how long it stays up once its turn comes.
struct ToastShow {
    std::string text;
    float seconds;
};

// Running averages in seconds for the developer overlay, so its numbers can be read while they
// change.
struct Timing {
    double update = 0, physics = 0, draw = 0, frame = 0;
    void Blend(double u, double p, double d, double f) {
        // The first sample is taken whole, as there is nothing to average yet. After that each new
        // one moves the value by 8 percent of the difference: from 16 ms, a 26 ms frame gives 16.8
        // ms.
        const double k = frame == 0 ? 1.0 : 0.08;
        update += (u - update) * k;
        physics += (p - physics) * k;
        draw += (d - draw) * k;
        frame += (f - frame) * k;
    }
};

// Names the picture after the local time to the second, in the current directory when no folder is
// given.
std::string StampedName(const std::string& folder) {
    std::time_t t = std::time(nullptr);
    char buf[64];
    std::strftime(buf, sizeof buf, "screenshot-%Y%m%d-%H%M%S", std::localtime(&t));
    fs::path p = fs::path(folder.empty() ? "." : folder) / (std::string(buf) + ".png");
    // A second picture within the same second gets "-2", the next "-3", so no existing file is
    // overwritten.
    for (int i = 2; fs::exists(p); ++i) p = fs::path(folder) / (std::string(buf) + "-" + std::to_string(i) + ".png");
    return p.string();
}

}  // namespace

// Returns whether argv[i] was one of these options, not whether it was valid: a bad or absent
// value also returns true, with `error` filled in and `w` left alone. On a value, `i` moves onto
// it, so the caller's loop goes on with the next option.
bool TakeRecordingOption(int& i, int argc, char** argv, WindowOptions& w, std::string& error) {
    const std::string a = argv[i];
    if (a != "--quit-after" && a != "--screenshot-at") return false;
    if (i + 1 >= argc) {
        error = a + " needs a value";
        return true;
    }
    const std::string v = argv[++i];
    char* end = nullptr;
    if (a == "--quit-after") {
        double s = std::strtod(v.c_str(), &end);
        // The whole text has to be a number: "5s" stops at the "s" and is refused, as are an empty
        // value and 0.
        if (end == v.c_str() || *end || s <= 0) error = "--quit-after wants a positive number of seconds";
        else w.quitAfter = s;
        return true;
    }
    // Splits at the first colon, so later ones stay in the file name. "2.5:a.png" passes "2.5" to
    // ParseShotTime and keeps "a.png"; "2.5:" has no file and is refused. For the EVENT+SECONDS
    // form, `at` is a delay counted from the event named in `after`.
    const auto colon = v.find(':');
    double at = -1;
    std::string after;
    if (colon == std::string::npos || colon + 1 == v.size() || !ParseShotTime(v.substr(0, colon), at, after))
        error = "--screenshot-at wants SECONDS:FILE.png or EVENT+SECONDS:FILE.png";
    else
        w.screenshots.push_back({at, v.substr(colon + 1), after});
    return true;
}

// Finds out by really starting SDL's video and stopping it again, since a set variable does not
// prove that the display answers. Video that already runs is left running.
bool DisplayAvailable() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    if (!(x && *x) && !(w && *w)) return false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

// Returns 0 after a normal run and 1 when SDL, the window, the GL context or the renderer could
// not start. The engine outlives this call, so whatever is registered with it here is taken back
// at the end.
int RunWindow(Engine& engine, const WindowOptions& opt) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(Str("window: SDL could not start: ", SDL_GetError()));
        return 1;
    }
    // SDL reads these attributes when the window and context are made, so they have to be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, gfx::kGlContext.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gfx::kGlContext.minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gfx::kGlContext.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    // ES resolves the multisampled target into the window only when both have the same format (RGBA8).
    if (gfx::kGlContext.es) SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // UI masks, when drawing straight into the window
    SDL_Window* win = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       std::max(opt.width, 90), std::max(opt.height, 160),
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win) {
        Log::Error(Str("window: the window could not be made: ", SDL_GetError()));
        SDL_Quit();
        return 1;
    }
    SDL_SetWindowMinimumSize(win, 180, 320);
    SDL_GLContext gl = SDL_GL_CreateContext(win);
    if (!gl) {
        Log::Error(Str("window: no OpenGL ", gfx::kGlContext.major, ".", gfx::kGlContext.minor,
                       gfx::kGlContext.es ? " ES" : " core", " context: ", SDL_GetError()));
        SDL_DestroyWindow(win);
        SDL_Quit();
        return 1;
    }
    SDL_GL_MakeCurrent(win, gl);
#ifdef __EMSCRIPTEN__
    const bool vsync = true;  // frames follow the page's animation frames
#else
    // Needs the current context from the line above. The result is only shown in the overlay; the
    // frame limit at the end of a frame works from measured time.
    bool vsync = SDL_GL_SetSwapInterval(1) == 0;
#endif

    int exitCode = 0;
    {
        // The renderer and the other locals live in an inner block, so they are destroyed while
        // the GL context still exists; it is deleted after the block.
        gfx::GlRenderer renderer;
        std::string err;
        if (!renderer.Init(err)) {
            Log::Error("window: drawing could not start: " + err);
            // No early return: `running` starts false, the loop is skipped and the common teardown
            // below still runs.
            exitCode = 1;
        }

        // JD_MSAA=N: samples per pixel (default 4, 0 for none).
        int samples = 4;
        // Text that is not a number reads as 0, which means no multisampling.
        if (const char* m = std::getenv("JD_MSAA"); m && *m) samples = std::clamp(std::atoi(m), 0, 16);
        if (exitCode == 0) {
            std::string why;
            if (!renderer.SetSamples(samples, why))
                Log::Warning("window: no multisampled edges (" + why + "); drawing without them");
        }

        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Null file names keep ImGui from writing its settings and log files to the current
        // directory.
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        ImGui::StyleColorsDark();
        ImGui::GetStyle().WindowRounding = 8.f;
        gfx::UIFonts fonts;
        // The order matters from here: fonts first, then the texture built from them, then the
        // upload. A font added later would not be in the texture.
        fonts.Load(*io.Fonts, opt.fontsDir);
        unsigned char* atlas = nullptr;
        int aw = 0, ah = 0;
        // The pixels belong to the atlas, so the renderer has to be done with them before
        // ClearTexData frees them. The glyph metrics stay, and text layout needs those.
        io.Fonts->GetTexDataAsAlpha8(&atlas, &aw, &ah);
        renderer.SetFontAtlas(atlas, aw, ah);
        io.Fonts->ClearTexData();

        // Has to outlive the audio device, whose thread reads from it until audio.Close() near the
        // end.
        Mixer mixer;
        AudioOut audio;
        if (audio.Open(mixer)) {
            AudioBackend::Install(&mixer);
            AudioListener::Sync();
        } else {
            Log::Info(Str("audio: no audio device (", audio.reason(), "): running silent"));
        }
        // The first scene woke before the device was open: its looping sources (the background track)
        // start again on the mixer.
        for (AudioSource* s : FindObjectsOfType<AudioSource>())
            if (s->loop && s->isPlaying()) {
                s->Stop();
                s->Play();
            }

        std::deque<ToastShow> toasts;
        // -1 means the toast at the front has not been shown yet. Its clock starts with the first
        // frame that draws it, not when it was queued, so waiting costs it no display time.
        double toastStart = -1;
        Toast::SetHook([&](const std::string& text, float seconds) { toasts.push_back({text, seconds}); });
        double flashStart = -1, flashLen = 0;
        Vibrator::SetHook([&](HapticOp op, int64_t ms) {
#ifdef __EMSCRIPTEN__
            web::Vibrate(op == HapticOp::Cancel ? 0 : ms);  // a phone's own vibrator, beside the flash
#endif
            if (op == HapticOp::Cancel) {
                flashStart = -1;
                return;
            }
            flashStart = Now();
            // Very short pulses stay visible and long ones do not linger: 20 ms flashes for 0.12
            // s, 300 ms for 0.3 s, 1000 ms for 0.45 s. A new pulse restarts the flash.
            flashLen = std::clamp(double(ms) / 1000.0, 0.12, 0.45);
        });

        // Physics time: from the first fixed step's start to the Update step.
        double physStart = -1, physTotal = 0;
        // A frame may run several fixed steps; only the first starts the clock, so the span covers
        // them all. A frame without one adds nothing.
        EventToken stepToken = engine.stepObserver.Subscribe([&](FrameStep s) {
            if (s == FrameStep::FixedUpdate && physStart < 0) physStart = Now();
            if (s == FrameStep::Update && physStart >= 0) {
                physTotal += Now() - physStart;
                physStart = -1;
            }
        });
        KeyActions actions;
        InputRecorder* recorder = opt.recorder && opt.recorder->isOpen() ? opt.recorder : nullptr;
        // Every input goes to the engine and, when recording, to the file.
        auto post = [&](const InputEvent& e) {
            if (recorder) recorder->Add(e);
            e.Apply(actions);
        };
        // The actions gathered while polling are carried out inside engine.Frame, in its input
        // phase, rather than at the moment the event arrives.
        EventToken inputToken = engine.AddSystem(Phase::Input, [&] { actions.Apply(); });

        std::vector<WindowOptions::Shot> shots = opt.screenshots;
        // Shots after an event wait at the end until the trace shows it.
        constexpr double kNotYet = 1e300;
        // Holds copies whose `at` is still the delay after the event. The copy has to be made
        // before the shot's own time is overwritten with kNotYet, or the delay would be lost.
        std::vector<WindowOptions::Shot> waiting;
        for (auto& sh : shots)
            if (!sh.after.empty()) waiting.push_back(sh), sh.at = kNotYet;
        const bool eventShots = !waiting.empty();
        // Switched on before the first frame runs, so events from that frame are seen too.
        if (eventShots) Trace::Capture(true);
        // Index of the first trace line not yet looked at; each line is compared once.
        size_t traceSeen = 0;
        auto byTime = [](auto& a, auto& b) { return a.at < b.at; };
        std::sort(shots.begin(), shots.end(), byTime);
        // Shots before this index are dealt with; those from it on are sorted by time, with the
        // ones still waiting for an event last.
        size_t nextShot = 0;
        bool f12 = false;
        bool pointerDown = false;
        int screenSleep = 0;  // none of the SleepTimeout values: the first frame applies the setting

        Input::Reset();
        Layout layout;
        layout.Update(win);
        Screen::width = layout.vw;
        Screen::height = layout.vh;

        gfx::SceneDrawList scene;
        std::vector<gfx::UIPaintItem> uiItems;
        std::vector<UIDrawItem> uiScratch;
        Timing timing;
        // A first guess at the overlay's size, used to place it until its real size has been
        // measured.
        Vector2 overlaySize(230.f, 110.f);
        int overlaySpot = -1;
        gfx::ViewportPx sceneSize{0, 0, 0, 0};
        double last = Now(), statsFrom = last, worstFrame = 0;
        long frames = 0;
        double sumUpdate = 0, sumDraw = 0, sumPhysics = 0;
        bool running = exitCode == 0;
        // JD_PROFILE=1: one line per frame with the draw split (GL is finished before the swap to time it).
        const bool profile = std::getenv("JD_PROFILE") != nullptr;
        // JD_DEV_OVERLAY=1: start with F1's overlay shown (for recordings under Xvfb).
        if (const char* ov = std::getenv("JD_DEV_OVERLAY"); ov && *ov == '1') DevOverlay::visible = true;

        // One frame: the events, the game, the drawing. False once the run is over.
        auto frame = [&]() -> bool {
            const double frameStart = Now();
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                switch (e.type) {
                    case SDL_QUIT: running = false; break;
                    case SDL_WINDOWEVENT:
                        if (e.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
                        // The button may be released over another window, where no release event
                        // reaches this one. Cancelling ends the press now instead of leaving the
                        // pointer held down.
                        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && pointerDown) {
                            post({InputEvent::Kind::Cancel, 0, {}, false});
                            pointerDown = false;
                        }
#ifdef __EMSCRIPTEN__
                        // A page is away while it is hidden (another tab, the phone's home screen), not
                        // whenever something else has the keyboard.
                        if (e.window.event == SDL_WINDOWEVENT_HIDDEN) post({InputEvent::Kind::Focus, 0, {}, false});
                        if (e.window.event == SDL_WINDOWEVENT_SHOWN) post({InputEvent::Kind::Focus, 0, {}, true});
#else
                        // Away and back, as a phone's app goes to the background and returns.
                        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                            e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                            post({InputEvent::Kind::Focus, 0, {}, false});
                        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                            e.window.event == SDL_WINDOWEVENT_RESTORED)
                            post({InputEvent::Kind::Focus, 0, {}, true});
#endif
                        break;
                    case SDL_APP_WILLENTERBACKGROUND: post({InputEvent::Kind::Focus, 0, {}, false}); break;
                    case SDL_APP_DIDENTERFOREGROUND: post({InputEvent::Kind::Focus, 0, {}, true}); break;
                    case SDL_MOUSEBUTTONDOWN: {
                        bool inside = false;
                        Vector2 p = layout.ToGame(e.button.x, e.button.y, &inside);
                        if (e.button.button == SDL_BUTTON_LEFT) {
                            // A press has to start inside the game: clicks on the bars do nothing.
                            // `pointerDown` also pairs each release with a press that was posted,
                            // so a left release without one is dropped.
                            if (inside && !pointerDown) {
                                post({InputEvent::Kind::Down, 0, p, false});
                                pointerDown = true;
                            }
                        } else if (e.button.button == SDL_BUTTON_RIGHT) {
                            post({InputEvent::Kind::Button, 1, {}, true});
                        } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                            post({InputEvent::Kind::Button, 2, {}, true});
                        }
                        break;
                    }
                    case SDL_MOUSEBUTTONUP: {
                        // The position is clamped, so a drag let go outside the game still ends,
                        // at its border.
                        Vector2 p = layout.ToGame(e.button.x, e.button.y);
                        if (e.button.button == SDL_BUTTON_LEFT && pointerDown) {
                            post({InputEvent::Kind::Up, 0, p, false});
                            pointerDown = false;
                        } else if (e.button.button == SDL_BUTTON_RIGHT) {
                            post({InputEvent::Kind::Button, 1, {}, false});
                        } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                            post({InputEvent::Kind::Button, 2, {}, false});
                        }
                        break;
                    }
                    case SDL_MOUSEMOTION: {
                        Vector2 p = layout.ToGame(e.motion.x, e.motion.y);
                        post({pointerDown ? InputEvent::Kind::Move : InputEvent::Kind::Hover, 0, p, false});
                        break;
                    }
                    case SDL_MOUSEWHEEL: {
                        // With flipped ("natural") scrolling SDL reports the opposite sign;
                        // undoing it keeps one wheel direction for the steps.
                        int dy = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                        actions.AddSteps(dy);
                        break;
                    }
                    case SDL_KEYDOWN:
                    case SDL_KEYUP: {
                        bool down = e.type == SDL_KEYDOWN;
                        SDL_Keycode k = e.key.keysym.sym;
                        // Held keys repeat. The game gets one Key event per press and one per
                        // release, while the steps below also count the repeats, so holding an
                        // arrow keeps on stepping.
                        if (!e.key.repeat)
                            if (KeyCode kc = MapKey(k); kc != KeyCode::None) post({InputEvent::Kind::Key, int(kc), {}, down});
                        if (!down) break;
                        if (k == SDLK_UP || k == SDLK_w) actions.AddSteps(1);
                        if (k == SDLK_DOWN || k == SDLK_s) actions.AddSteps(-1);
                        if (e.key.repeat) break;
                        // Space also acts as a tap in the middle of the screen, beside the Key
                        // event posted above.
                        if (k == SDLK_SPACE)
                            post({InputEvent::Kind::Tap, 0, Vector2(float(Screen::width) * 0.5f, float(Screen::height) * 0.5f), false});
                        if (k == SDLK_r) actions.restart = true;
                        if (k == SDLK_ESCAPE) actions.settings = true;
                        // Only a flag: the picture is taken further down, once this frame has been
                        // drawn.
                        if (k == SDLK_F12) f12 = true;
                        if (k == SDLK_F1) DevOverlay::visible = !DevOverlay::visible;
                        break;
                    }
                    default: break;
                }
            }
            // A request to close ends the run before the game advances or draws again.
            if (!running) return false;
            // Done after the events, so a resize counts for this frame. The mouse positions above
            // were converted with the layout of the frame before, the one on screen when they
            // happened.
            layout.Update(win);
            Screen::width = layout.vw;
            Screen::height = layout.vh;
            // Compared with the last applied value so that SDL is called only when the game
            // changes the setting.
            if (Screen::sleepTimeout != screenSleep) {
                screenSleep = Screen::sleepTimeout;
                if (screenSleep == SleepTimeout::NeverSleep)
                    SDL_DisableScreenSaver();
                else
                    SDL_EnableScreenSaver();
            }

            double now = Now();
            // After a stall, such as a dragged window or a debugger stop, the game moves on by at
            // most a quarter of a second: a 3 s gap counts as 0.25 s.
            double dt = std::clamp(now - last, 0.0, 0.25);
            last = now;
            if (recorder) {
                // The key actions as inputs of this frame; the input phase applies them as before.
                if (actions.sliderSteps) recorder->Add({InputEvent::Kind::Slider, actions.sliderSteps, {}, false});
                if (actions.restart) recorder->Add({InputEvent::Kind::Restart, 0, {}, false});
                if (actions.settings) recorder->Add({InputEvent::Kind::Settings, 0, {}, false});
                // Closes the frame's record, so it has to follow every input added for this frame.
                // It stores the clamped dt, the same one the engine gets.
                recorder->Frame(dt, Screen::width, Screen::height);
                if (!recorder->isOpen()) {
                    // The game goes on; the run ends with the failure (the program's exit code says so).
                    Log::Error(Str("window: --record: could not write ", recorder->failure(),
                                   "; the recording stops before frame ", recorder->frames()));
                    recorder = nullptr;
                }
            }
            // Reset before the engine runs, because the step observer adds to it from inside
            // engine.Frame.
            physTotal = 0;
            const double u0 = Now();
            engine.Frame(dt);
            const double u1 = Now();

            // Draw: collect on the CPU, then GL.
            const float aspect = float(layout.vw) / float(layout.vh);
            gfx::CollectScene(scene, aspect);
            gfx::CollectUI(uiItems, uiScratch);
            gfx::Viewport vp{float(layout.vx), float(layout.vy), float(layout.vw), float(layout.vh)};

            // ImGui works in drawable pixels here, the unit of Layout and the viewport, so painted
            // items need no further scaling.
            io.DisplaySize = ImVec2(float(layout.dw), float(layout.dh));
            // ImGui requires a time step above zero, while dt can be 0 when two clock readings are
            // equal.
            io.DeltaTime = float(std::max(dt, 1e-4));
            ImGui::NewFrame();
            // The background list is drawn beneath ImGui's windows, so the developer overlay stays
            // on top of the game's UI.
            ImDrawList& dl = *ImGui::GetBackgroundDrawList();
            gfx::PaintUI(dl, uiItems, vp, fonts);
            if (!toasts.empty()) {
                if (toastStart < 0) toastStart = now;
                float age = float(now - toastStart);
                if (age >= toasts.front().seconds) {
                    toasts.pop_front();
                    // The next toast starts its full time at once in this same frame; with none
                    // left, the clock goes back to its idle value.
                    toastStart = toasts.empty() ? -1 : now;
                }
                if (!toasts.empty()) gfx::PaintToast(dl, toasts.front().text, float(now - toastStart), toasts.front().seconds, vp, fonts);
            }
            if (flashStart >= 0) {
                // Fades in a straight line: 0.05 s into a 0.2 s flash the strength is 0.75.
                float k = float(1.0 - (now - flashStart) / flashLen);
                if (k <= 0.f)
                    flashStart = -1;
                else
                    gfx::PaintEdgeFlash(dl, k, vp);
            }
            if (DevOverlay::visible) {
                // In a corner the HUD leaves free this frame (its size is last frame's).
                Rect spot = DevOverlay::Place(overlaySize, Vector2(vp.w, vp.h), uiItems, overlaySpot);
                // Place counts y upward from the bottom of the game, ImGui downward from the top.
                // In a 1920 high view, a box 110 high at y = 1800 starts 10 pixels below the top
                // edge.
                ImGui::SetNextWindowPos(ImVec2(vp.x + spot.x, vp.y + vp.h - spot.y - spot.height));
                ImGui::SetNextWindowBgAlpha(0.7f);
                ImGui::PushFont(fonts.overlay());
                ImGui::Begin("Developer", nullptr,
                             ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                 ImGuiWindowFlags_NoNav);
                ImGui::Text("%.0f fps   frame %.2f ms", timing.frame > 0 ? 1.0 / timing.frame : 0.0, timing.frame * 1e3);
                ImGui::Text("update  %.2f ms", timing.update * 1e3);
                ImGui::Text("physics %.2f ms", timing.physics * 1e3);
                ImGui::Text("draw    %.2f ms (%d calls)", timing.draw * 1e3, renderer.drawCalls());
                ImGui::Text("meshes %zu+%zu, culled %d, ui %zu", scene.opaque.size(),
                            scene.translucent.size(), scene.culled, uiItems.size());
                ImGui::Text("%dx%d game in %dx%d, vsync %s, msaa %dx", layout.vw, layout.vh, layout.dw, layout.dh,
                            vsync ? "on" : "off", renderer.samples());
                if (!DevOverlay::lines().empty()) ImGui::Separator();
                for (auto& [key, text] : DevOverlay::lines()) ImGui::Text("%s: %s", key.c_str(), text.c_str());
                ImVec2 size = ImGui::GetWindowSize();
                overlaySize = Vector2(size.x, size.y);
                ImGui::End();
                ImGui::PopFont();
            }
            // Completes the draw data that DrawImGui takes below; nothing can be added to the
            // lists after it.
            ImGui::Render();

            const double c1 = Now();
            // The last argument tells whether bars surround the game, that is, whether the
            // viewport is smaller than the drawable.
            renderer.BeginFrame(layout.dw, layout.dh, layout.vw != layout.dw || layout.vh != layout.dh);
            // GL counts rows from the bottom, so the viewport's y is turned over. It is not simply
            // vy: with dh = 2401 and vh = 2100, vy is 150 but the space below is 151.
            const gfx::ViewportPx drawn = renderer.DrawScene(
                scene, {layout.vx, layout.dh - layout.vy - layout.vh, layout.vw, layout.vh}, SceneScale());
            // Starts from a zero size, so the first frame logs it, and after that only a change
            // does.
            if (drawn.w != sceneSize.w || drawn.h != sceneSize.h) {
                sceneSize = drawn;
                Log::Info(Str("window: the 3D scene renders at ", drawn.w, "x", drawn.h, " in a ", layout.vw, "x",
                              layout.vh, " view"));
            }
            renderer.DrawImGui(ImGui::GetDrawData(), layout.dw, layout.dh);
            renderer.EndFrame();
            double g1 = 0;
            if (profile) {
                renderer.Finish();
                g1 = Now();
            }

            if (eventShots) {
                // Goes through the lines added since the last frame. One event can release several
                // shots, and each shot takes the first match and then leaves `waiting`.
                const auto& lines = Trace::Captured();
                for (; traceSeen < lines.size(); ++traceSeen) {
                    for (auto it = waiting.begin(); it != waiting.end();) {
                        // Matches the JSON text exactly, closing quote included, so an event whose
                        // name merely begins the same does not count.
                        if (lines[traceSeen].find("\"type\":\"" + it->after + "\"") == std::string::npos) {
                            ++it;
                            continue;
                        }
                        // Shots are found again by file name, since sorting has moved them. An
                        // event seen at game time 12 with a delay of 1.5 sets the shot to 13.5.
                        for (size_t k = nextShot; k < shots.size(); ++k)
                            if (shots[k].at == kNotYet && shots[k].file == it->file) shots[k].at = Time::time + it->at;
                        it = waiting.erase(it);
                    }
                }
                // The new times may fall before other pending shots. Entries already dealt with
                // stay in front, so nextShot remains valid.
                std::sort(shots.begin() + std::ptrdiff_t(nextShot), shots.end(), byTime);
                // This comes before the writing below, so the run ends in the frame after the last
                // picture.
                if (waiting.empty() && nextShot == shots.size()) running = false;  // every shot is written
            }
            // The small margin lets a time that rounding left just short of the mark still count.
            bool due = nextShot < shots.size() && Time::time + 1e-9 >= shots[nextShot].at;
            if (due || f12) {
                // Has to happen before the swap, after which the back buffer's content is
                // undefined. One read serves every due shot and F12; it covers the whole drawable,
                // bars included.
                auto px = renderer.ReadPixels(layout.dw, layout.dh);
                while (nextShot < shots.size() && Time::time + 1e-9 >= shots[nextShot].at) {
                    std::string why;
                    if (png::WriteRgb(shots[nextShot].file, px.data(), layout.dw, layout.dh, why))
                        Log::Info(Str("window: screenshot at ", Time::time, " s written to ", shots[nextShot].file));
                    else
                        Log::Error(Str("window: screenshot '", shots[nextShot].file, "' could not be written: ", why));
                    // Moves on after a failed write too, or the same shot would be tried again
                    // every frame.
                    ++nextShot;
                }
                if (f12) {
                    std::string file = StampedName(opt.dataDir), why;
                    if (png::WriteRgb(file, px.data(), layout.dw, layout.dh, why)) {
                        Log::Info("window: screenshot written to " + file);
                        // Queued after the drawing, so the message is not in the picture it
                        // announces.
                        toasts.push_back({"Screenshot saved", Toast::kShortSeconds});
                    } else
                        Log::Error(Str("window: screenshot '", file, "' could not be written: ", why));
                    f12 = false;
                }
            }
            SDL_GL_SwapWindow(win);
            const double d1 = Now();
            if (profile)
                std::fprintf(stderr, "frame %ld: update %.2f collect+paint %.2f gl %.2f swap %.2f ms\n", frames,
                             (u1 - u0) * 1e3, (c1 - u1) * 1e3, (g1 - c1) * 1e3, (d1 - g1) * 1e3);

            // The overlay shows the two apart: 5 ms in the engine with 2 ms of physics reads as
            // update 3, physics 2. The sums below keep physics inside update, as the closing log
            // line words it.
            double upd = (u1 - u0) - physTotal;
            timing.Blend(upd, physTotal, d1 - u1, d1 - frameStart);
            if (frames >= 10) {  // the first frames warm caches: not what a player sees
                sumUpdate += u1 - u0;
                sumPhysics += physTotal;
                sumDraw += d1 - u1;
                worstFrame = std::max(worstFrame, d1 - frameStart);
            } else {
                // Moves the start of the measured time along until the first ten frames are over.
                statsFrom = d1;
            }
            ++frames;

            // Checked after the drawing, so the last frame is still shown and its screenshots are
            // written.
            if (Application::quitRequested) running = false;
            if (opt.quitAfter && Time::time + 1e-9 >= *opt.quitAfter) running = false;

            // Without vsync, keep to the target rate rather than spin (the page keeps it in the browser).
            int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
            // At 60 fps a frame has 16.7 ms; if 6 are used, 10.7 are left and the delay is cut to
            // 10 whole milliseconds. Where the swap has already waited for the display, little or
            // nothing remains.
            double left = 1.0 / fps - (Now() - frameStart);
            if (!kBrowser && left > 0.001) SDL_Delay(Uint32(left * 1000.0));
            return running;
        };
#ifdef __EMSCRIPTEN__
        // The page calls it at each of its animation frames from here on, and this call does not return:
        // everything the frames use stays where it is, in this function and its callers (app/CMakeLists.txt).
        if (running) web::RunFrames([](void* f) { return (*static_cast<decltype(frame)*>(f))(); }, &frame);
#else
        // `running` is tested first, so a failed start never enters a frame.
        while (running && frame()) {
        }
#endif
        // Reports each requested picture that was not reached. A time still at kNotYet means its
        // event never came, so the message names the event instead of a time.
        for (; nextShot < shots.size(); ++nextShot)
            Log::Warning(shots[nextShot].at == kNotYet
                             ? Str("window: the run ended before any '", shots[nextShot].after, "' event: '",
                                   shots[nextShot].file, "' was not written")
                             : Str("window: the run ended before ", shots[nextShot].at, " s: '", shots[nextShot].file,
                                   "' was not written"));
        // At least 1, so a run of ten frames or fewer does not divide by zero; its sums are 0 and
        // print as such.
        long measured = std::max(frames - 10, 1L);
        Log::Info(Str("window: ", frames, " frames in ", Now() - statsFrom, " s; per frame: update ",
                      sumUpdate / measured * 1e3, " ms (physics ", sumPhysics / measured * 1e3, " ms), draw ",
                      sumDraw / measured * 1e3, " ms, worst frame ", worstFrame * 1e3, " ms"));

        // These callbacks refer to locals of this function. Left in place, the engine, Toast or
        // Vibrator would call into a stack frame that no longer exists.
        engine.RemoveSystem(Phase::Input, inputToken);
        engine.stepObserver.Unsubscribe(stepToken);
        Toast::SetHook(nullptr);
        Vibrator::SetHook(nullptr);
        // Only takes out its own mixer, so a backend installed by someone else in the meantime
        // stays.
        if (&AudioBackend::Current() == &mixer) AudioBackend::Install(nullptr);
        // Stops SDL's audio thread while the mixer still exists; the mixer is destroyed at the end
        // of this block.
        audio.Close();
        ImGui::DestroyContext();
    }
    // Taken down in the reverse order of creation: context, window, then SDL itself.
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return exitCode;
}

}  // namespace jd::sdl_gl
