#pragma once
// What every level object reaches through the game manager: tags, the shield, the halt flag, the size,
// sounds, haptics, particles and the "hazard" trace. Each helper does nothing when its piece is missing.
#include <string_view>

#include "game/effects/sound_type.hpp"
#include "game/player/size_need.hpp"
#include "platform/math/math.hpp"

namespace jd {

class GameObject;
class PlayerMovement;
class ScaleController;
class BlobSliceController;
class PlayerAnimationController;

namespace hazards {

bool IsPlayer(const GameObject* go);
bool IsAI(const GameObject* go);

PlayerMovement* Movement();
ScaleController* Scale();
BlobSliceController* Slicer();
PlayerAnimationController* Animation();

bool ShieldActive();
// _ScaleFactor of the size controller; 0 without one.
float ScaleFactor();
// Sets or clears TempStop of the player's runner; a hold says which way the size must go to end it.
void Hold(bool on, SizeNeed need = SizeNeed::None);
bool Held();
// Fires a saved animation trigger on the player.
void Trigger(int hash, bool saveLastState = true);

void Play(SoundType type);
void Buzz();
// The height of the blob's top above its feet at a slider value (the capsule, as the size scales it).
float BlobHeightAt(float sliderValue);
// The blob's radius (half its depth along the track) at a slider value.
float BlobRadiusAt(float sliderValue);

// One "hazard" trace line: which kind, what it did.
void Trace(std::string_view kind, std::string_view what);

}  // namespace hazards
}  // namespace jd
