#include "game/ui/progression_handler.hpp"

#include "game/game/game_data.hpp"
#include "game/game/level_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/graphic.hpp"

namespace jd {

void ProgressionHandler::Start() {
    // count + 1 blocks and count ticks; rows shorter than the counter show what they have.
    for (int i = 0; i <= count && size_t(i) < progressionBarImages.size(); ++i)
        if (Image* img = progressionBarImages[size_t(i)].get()) img->gameObject()->SetActive(true);
    // With count 2, blocks 0 to 2 and ticks 0 and 1 go on. Images past that keep the state they
    // already had.
    for (int i = 0; i < count && size_t(i) < tick.size(); ++i)
        if (Image* img = tick[size_t(i)].get()) img->gameObject()->SetActive(true);
}

std::string LevelId_Text::Format(int n, int offset) {
    // The offset moves only the padding limit, not the number shown: at -1 the last padded number
    // is 9, at 0 it is 8.
    return n + offset + 1 > 9 ? std::to_string(n) : "0" + std::to_string(n);
}

// A run forced onto a level (--level N) shows the level it plays, not the stored progress.
void LevelId_Text::OnEnable() {
    const int shown = LevelManager::ForcedLevelID.value_or(GameData::VisibleLevelId);
    if (Text* label = GetComponent<Text>()) label->text = Format(shown, offset);
}

}  // namespace jd
