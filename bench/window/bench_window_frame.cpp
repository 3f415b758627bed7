// The windowed frame's CPU side at 540x960: a whole engine frame of level 1 of the real game scene, then
// collecting the scene and the UI and painting the UI into ImGui's buffers; everything the window does
// each frame except the GL calls (the driver's share) and the swap. Target: under 1 ms median.
#include <benchmark/benchmark.h>
#include <imgui.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/game/game_manager.hpp"
#include "game/game/game_statics.hpp"
#include "game/game/level_manager.hpp"
#include "log_counter.hpp"
#include "offscreen_ui.hpp"
#include "platform/backend/sdl_gl/draw_list.hpp"
#include "platform/backend/sdl_gl/ui_list.hpp"
#include "platform/backend/sdl_gl/ui_paint.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/device/reachability.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/registration/start_up.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/ui_actions.hpp"

namespace fs = std::filesystem;
using namespace jd;

namespace {

// Plays the real level headless and times each frame from the engine step to finished ImGui draw
// data. Global state is set first, then the engine and the offscreen UI are built and taps start a
// run; when a run ends during measuring, it is started again with the timer paused. Each frame's
// time is also kept, for the percentiles.
void BM_WindowFrameCpu(benchmark::State& state) {
    bench::LogCounter logs;
    // The process id keeps concurrent runs out of each other's data.
    const fs::path data = fs::temp_directory_path() / ("jd-bench-window-" + std::to_string(::getpid()));
    fs::create_directories(data);
    // Statics outlive the engine, so each repetition resets and reseeds them to begin alike.
    ResetGameStatics();
    Random::InitState(1);
    Reachability::Force(true);
    PlayerPrefs::Open(data.string());
    Screen::width = 540;
    Screen::height = 960;
    LevelManager::ForcedLevelID = 1;
    {
        // The inner block destroys the engine before the preferences close and their directory is
        // removed.
        Engine engine;
        StartEngine(engine, std::string(JD_SOURCE_DIR) + "/assets");

        bench::OffscreenUI offscreen;
        gfx::UIFonts& fonts = offscreen.fonts;
        ImGuiIO& io = ImGui::GetIO();

        auto running = [] {
            GameManager* gm = GameManager::Instance.get();
            return gm && gm->isGameStarted && !gm->isLevelComplete;
        };
        // Loads the scene, gives it half a second of game time (30 frames), then taps the screen
        // centre up to four times, with three frames after each for the tap to act. It stops at
        // the first tap that starts the run.
        auto start = [&] {
            if (!engine.LoadSceneNow(1)) return false;
            for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60.0);
            for (int tap = 0; tap < 4 && !running(); ++tap) {
                ui::TapAt(Screen::size() * 0.5f);
                for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60.0);
            }
            return running();
        };
        if (!start()) {
            state.SkipWithError("the game scene did not start a run");
        } else {
            gfx::SceneDrawList scene;
            std::vector<gfx::UIPaintItem> ui;
            std::vector<UIDrawItem> scratch;
            std::vector<double> us;
            // Room for 32768 samples, well above the 3000 iterations, so the vector never
            // reallocates while measuring.
            us.reserve(1 << 15);
            for (auto _ : state) {
                auto t0 = std::chrono::steady_clock::now();
                engine.Frame(1.0 / 60.0);
                gfx::CollectScene(scene, 540.f / 960.f);
                gfx::CollectUI(ui, scratch);
                // No window backend feeds ImGui its clock here, so the step is set by hand before
                // NewFrame.
                io.DeltaTime = 1.f / 60.f;
                ImGui::NewFrame();
                gfx::PaintUI(*ImGui::GetBackgroundDrawList(), ui, {0, 0, 540, 960}, fonts);
                ImGui::Render();
                benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
                us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
                // Checked after the sample is taken, so a restart never counts in a frame's time.
                if (!running()) {
                    state.PauseTiming();
                    if (!start()) state.SkipWithError("the run did not start again");
                    state.ResumeTiming();
                }
            }
            std::sort(us.begin(), us.end());
            // Takes the sample at the rounded-down rank: of 3000, the median is index 1499 and p99
            // is index 2969. No samples gives 0.
            auto at = [&](double q) { return us.empty() ? 0.0 : us[size_t(q * double(us.size() - 1))]; };
            state.counters["p50_us"] = at(0.5);
            state.counters["p99_us"] = at(0.99);
            // These sizes describe the last frame collected, not an average.
            state.counters["meshes"] = double(scene.opaque.size() + scene.translucent.size());
            state.counters["ui_items"] = double(ui.size());
            logs.Report(state, "the windowed frame");
        }
    }
    // The forced level is static too, and would otherwise carry over past this benchmark.
    LevelManager::ForcedLevelID.reset();
    PlayerPrefs::Close();
    fs::remove_all(data);
}
BENCHMARK(BM_WindowFrameCpu)->Iterations(3000)->Repetitions(3)->DisplayAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
