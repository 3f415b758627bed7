/*
 * Preferences are read from the store each time, while memory size is cached after its first
 * measurement.
 */
#include "game/game/game_data.hpp"

#include <cmath>

#include "platform/device/system_info.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace jd {

int IntPref::Get() const { return PlayerPrefs::GetInt(key_, def_); }
void IntPref::Set(int v) const { PlayerPrefs::SetInt(key_, v); }

void GameData::Toggle(const IntPref& setting) { setting = setting.Get() == 1 ? 0 : 1; }

float GameData::Ram() {
    if (RamSize == -1.f) {
        int mb = SystemInfo::systemMemorySize();
        // 3000 MB / 102.4 is 29.3, rounded up to 30, giving 3.0.
        RamSize = std::ceil(float(mb) / 102.4f) / 10.f;
    }
    return RamSize;
}

}  // namespace jd
