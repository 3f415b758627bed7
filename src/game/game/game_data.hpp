#pragma once
// The game's typed view of the preference store: every read and write goes straight to the store.
#include <string>

namespace jd {

// One stored integer with its key and default; reads like a field: `GameData::LevelNo = GameData::LevelNo + 1`.
class IntPref {
public:
    constexpr IntPref(const char* key, int def) : key_(key), def_(def) {}
    int Get() const;
    void Set(int v) const;
    operator int() const { return Get(); }
    const IntPref& operator=(int v) const {
        Set(v);
        return *this;
    }
    const char* key() const { return key_; }
    int defaultValue() const { return def_; }

private:
    const char* key_;
    int def_;
};

class GameData {
public:
    GameData() = delete;

    static constexpr IntPref PP{"PP", 0};
    static constexpr IntPref LevelNo{"LevelNo", 0};
    static constexpr IntPref VsLevelNo{"VsLevelNo", 0};
    static constexpr IntPref VisibleLevelId{"VisibleLevelId", 1};
    static constexpr IntPref LastLevelId{"LastLevelId", 1};
    static constexpr IntPref Vibration{"Vibration", 1};
    static constexpr IntPref SoundVolume{"SoundVolume", 1};
    static constexpr IntPref CurrentCharacter{"CurrentCharacter", 0};
    static constexpr IntPref LastCharacter{"LastCharacter", 0};

    // Settings toggle: 1 becomes 0, anything else becomes 1.
    static void Toggle(const IntPref& setting);

    // Keys of the other game features, kept here so the register of stored keys is complete.
    static std::string CharacterKey(int index) { return "Character_" + std::to_string(index); }
    static std::string SkinKey(int index) { return "Skin_" + std::to_string(index); }
    static constexpr const char* SkinSelectedKey = "Skin_Selected";
    static constexpr const char* AccesoriesnumKey = "Accesoriesnum";
    static constexpr const char* TutorialFirstKey = "tutorialFirst";

    // Device memory in gigabytes, rounded up to 0.1; measured once per run.
    static float Ram();
    static void ResetRamForTests() { RamSize = -1.f; }

private:
    friend struct GameStatics;  // game_statics.cpp puts RamSize back too
    static inline float RamSize = -1.f;
};

struct AppConstants {
    static constexpr const char* PlayerTag = "Player";
};

}  // namespace jd
