/*
 * Decides which catalogue row an attempt plays and puts that row's content in the scene. Setup
 * settles the stored row index, removes the previous content and starts loadResorce, which loads
 * the template and keeps the instance in obj. The choice travels through the stored GameData
 * values, not through arguments, so Setup has to write LevelNo before the routine reads it. Race
 * attempts use VsLevels and VsLevelNo, other attempts use Levels and LevelNo.
 */
#include "game/game/level_manager.hpp"

#include <algorithm>

#include "game/game/game_data.hpp"
#include "game/game/game_manager.hpp"
#include "game/player/player_movement.hpp"
#include "game/ui/progression_handler.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/trace.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace jd {

// ChestEnding adds one to the count at each player finish and turns 5 back into 0, so after four
// finishes from 0 the next attempt is a race.
bool LevelManager::IsRaceAttempt() { return ProgressionHandler::count == 4; }

namespace {
// Clamps the stored row index into the list and writes the clamped value back.
int ClampStored(const IntPref& key, size_t rows) {
    int stored = key;
    // With 5 rows a stored 7 becomes 4. An empty list gives 0, which is not a valid index, so
    // callers still test for emptiness before they index.
    int clamped = rows == 0 ? 0 : math::Clamp(stored, 0, int(rows) - 1);
    if (clamped != stored) key = clamped;
    return clamped;
}
}  // namespace

int LevelManager::CurrentLevelNum() { return ClampStored(GameData::LevelNo, Levels.size()); }

bool LevelData::GetPos() {
    GameManager::SetInstance();
    GameManager* gm = GameManager::Instance.get();
    PlayerMovement* runner = gm ? gm->playerMovement.get() : nullptr;
    if (!runner) return false;
    StartingPos = runner->transform()->position();
    return true;
}

// Returns a copy, so changes to the result do not reach the catalogue. In a race it reads the row
// that loadResorce stored in VsLevelNo.
LevelData LevelManager::CurrentLevelProperties() {
    if (IsRaceAttempt()) {
        Log::Error(Str(int(GameData::VsLevelNo), "VSlevel"));  // a milestone at error level on purpose
        int i = ClampStored(GameData::VsLevelNo, VsLevels.size());
        if (VsLevels.empty()) {
            Log::Error("LevelManager: the catalogue has no race rows");
            return {};
        }
        return VsLevels[size_t(i)];
    }
    int i = CurrentLevelNum();
    if (Levels.empty()) {
        Log::Error("LevelManager: the catalogue has no normal rows");
        return {};
    }
    return Levels[size_t(i)];
}

void LevelManager::Setup() {
    PlayerPrefs::Transaction choice;  // the row chosen and the row last played, stored as one
    if (ForcedLevelID) {
        CanTest = true;
        LevelID = *ForcedLevelID;
    }
    if (!IsRaceAttempt() && GameData::VisibleLevelId > int(Levels.size())) {
        // The ordered catalogue is used up: any row but the one played last.
        if (Levels.size() < 2) {
            // With a single row the loop below would never end once that row was the last one
            // played; LevelNo is left as it is instead.
            Log::Error("LevelManager: at least two normal rows are needed to pick a different one");
        } else {
            int last = GameData::LastLevelId;
            int pick;
            do {
                pick = Random::Range(0, int(Levels.size()));
            } while (pick == last);
            GameData::LevelNo = pick;
        }
    }
    // Comes after the random pick so that test mode wins over it. LevelID is 1-based: 7 selects
    // row 6.
    if (CanTest) GameData::LevelNo = LevelID - 1;
    GameData::LastLevelId = int(GameData::LevelNo);
    // The old content goes before the new load starts, so obj stays empty until the routine has
    // finished.
    Destroy();
    StartRoutine(loadResorce());
}

void LevelManager::Destroy() {
    if (GameObject* o = obj.get()) DestroyImmediate(o);
    obj.reset();
}

Routine LevelManager::loadResorce() {
    // A milestone, not a fault: the finish count is logged at error level on every load on purpose.
    Log::Error(std::to_string(ProgressionHandler::count));
    const bool race = IsRaceAttempt();
    LevelData* row = nullptr;
    int index = 0;
    if (race) {
        if (!VsLevels.empty()) {
            // A forced race number is 1-based and clamped: with 4 rows, 1 gives index 0 and 9
            // gives index 3.
            index = ForcedRaceID ? std::clamp(*ForcedRaceID - 1, 0, int(VsLevels.size()) - 1)
                                 : Random::Range(0, int(VsLevels.size()));
            GameData::VsLevelNo = index;
            row = &VsLevels[size_t(index)];
        }
    } else if (!Levels.empty()) {
        index = CurrentLevelNum();
        row = &Levels[size_t(index)];
    }
    if (!row) {
        Log::Error("LevelManager: no catalogue row to load");
        co_return;
    }
    // Cuts the path in the catalogue row itself, so "a/b.c.d" stays "a/b" for later loads too.
    if (auto dot = row->Path.find('.'); dot != std::string::npos) row->Path.erase(dot);
    TraceEvent("level").Field("row", index).Field("race", race).Field("path", row->Path);
    auto request = Resources::LoadAsync(row->Path);
    co_await Await{request};
    obj = Instantiate(request->asset(), transform(), false);
}

}  // namespace jd
