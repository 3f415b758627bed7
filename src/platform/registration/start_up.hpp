#pragma once
// The engine as every program runs the game on it. The app, the benchmarks and the tests all start it
// here; one that needs more adds to it afterwards, never copies it.
#include <string>

namespace jd {

class Engine;

// Physics, tweens and UI events installed before anything is built; no frame-rate cap until the game
// sets one.
void InstallServices(Engine& engine);
// The content root (`assetsDir`, with an empty template cache), the materials, the synthesised sound
// bank and the two scenes, startup and game.
void LoadContent(Engine& engine, const std::string& assetsDir);
// Both, in that order.
void StartEngine(Engine& engine, const std::string& assetsDir);

}  // namespace jd
