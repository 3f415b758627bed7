// The game killed at every write of its preference store's journal while it takes one step (a shop
// unlock, a skin unlock, an accessory reward, a level's completion): after each kill the next start
// finds the step's keys as they were before it or as they are after it, never a mix.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/game_run.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using Keys = std::map<std::string, std::optional<int>>;

std::string Describe(const Keys& k) {
    std::string s;
    for (auto& [key, v] : k) s += key + "=" + (v ? std::to_string(*v) : std::string("absent")) + " ";
    return s;
}

// What the next start of the game reads under the keys.
Keys Stored(const fs::path& data, const std::vector<std::string>& keys) {
    jd::PlayerPrefs::Open(data.string());
    Keys out;
    for (auto& k : keys)
        out[k] = jd::PlayerPrefs::HasKey(k) ? std::optional<int>(jd::PlayerPrefs::GetInt(k)) : std::nullopt;
    jd::PlayerPrefs::Close();
    return out;
}

struct Step {
    std::string name;
    std::string args;  // on top of --headless --data --trace
    double seconds;    // how long the whole run lasts
    std::string script;
    // The trace event of the step, and the keys it writes (given that event).
    std::function<bool(const json&)> marks;
    std::function<std::vector<std::string>(const json&)> keys;
    std::function<void(const fs::path& data)> prepare;  // the data folder it starts from
    unsigned seed = 5;
    // The event the step starts from, when it spans frames (a reward granted a moment after its ad).
    std::function<bool(const json&)> startMarks = nullptr;
};

std::vector<std::string> UnlockKeys(const json& e) {
    return {"CurrentCharacter", "LastCharacter", "Character_" + std::to_string(e["last"].get<int>()),
            "Character_" + std::to_string(e["item"].get<int>())};
}
bool IsUnlock(const json& e) { return e["type"] == "shop" && e["shop"] == "character" && e["action"] == "unlock"; }

class KillPoints : public ::testing::Test {
protected:
    // A run from the step's start folder; `killAt` 0 only counts the journal writes.
    long Run(jd::test::GameRun& run, const Step& step, const std::string& extra, long killAt) {
        fs::remove_all(run.dir / "data");
        fs::copy(start_.path() / "data", run.dir / "data", fs::copy_options::recursive);
        std::ofstream(run.dir / "script.txt") << step.script;
        fs::path count = run.dir / "writes.txt";
        fs::remove(count);
        run.seed = step.seed;
        run.env = "LD_PRELOAD=" JD_KILL_SHIM " JD_WRITE_COUNT_FILE=" + count.string() +
                  " JD_KILL_AT_WRITE=" + std::to_string(killAt) +
                  // The shim comes before the sanitizer's runtime in the list of loaded libraries.
                  " ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0:abort_on_error=1";
        run.Play(step.args + " --script " + run.ScriptPath() + " " +
                 (extra.empty() ? "--seconds " + std::to_string(step.seconds) : extra));
        long n = -1;
        std::ifstream(count) >> n;
        return n;
    }

    void Check(const Step& step) {
        fs::create_directories(start_.path() / "data");
        if (step.prepare) step.prepare(start_.path() / "data");

        // The whole step once, to find the frame it happens in and the keys it writes.
        jd::test::GameRun full("kill-full");
        Run(full, step, "", 0);
        ASSERT_EQ(full.exitCode, 0) << full.Output();
        auto find = [&](const std::function<bool(const json&)>& marks) -> const json* {
            for (auto& e : full.trace)
                if (marks(e)) return &e;
            return nullptr;
        };
        const json* mark = find(step.marks);
        const json* start = find(step.startMarks ? step.startMarks : step.marks);
        ASSERT_TRUE(mark && start) << step.name << " did not happen";
        const std::vector<std::string> keys = step.keys(*mark);

        // The same run ended by the frame before the step and by the step's last frame.
        jd::test::GameRun before("kill-before"), after("kill-after");
        const long first = Run(before, step, "--frames " + std::to_string((*start)["frame"].get<long>() - 1), 0);
        const long last = Run(after, step, "--frames " + std::to_string((*mark)["frame"].get<long>()), 0);
        ASSERT_EQ(before.exitCode, 0) << before.Output();
        ASSERT_EQ(after.exitCode, 0) << after.Output();
        const Keys was = Stored(before.dir / "data", keys), is = Stored(after.dir / "data", keys);
        ASSERT_NE(was, is) << step.name << " changed nothing: " << Describe(was);
        ASSERT_GT(last, first) << "no journal write in the step's frame";

        // Killed before each journal write of the step's frames: before or after, never between.
        int inBefore = 0, inAfter = 0, between = 0;
        for (long n = first + 1; n <= last; ++n) {
            SCOPED_TRACE(step.name + ", killed before journal write " + std::to_string(n));
            jd::test::GameRun killed("kill-at");
            Run(killed, step, "", n);
            ASSERT_TRUE(killed.killed) << "the run ended before write " << n << ": " << killed.Output();
            const Keys now = Stored(killed.dir / "data", keys);
            if (now == was) {
                ++inBefore;
            } else if (now == is) {
                ++inAfter;
            } else {
                ++between;
                ADD_FAILURE() << "half a step is stored: " << Describe(now) << "\n  before: " << Describe(was)
                              << "\n  after:  " << Describe(is);
            }
        }
        std::cout << step.name << ": " << (last - first) << " kill points (journal writes " << first + 1 << " to " << last
                  << "): " << inBefore << " before, " << inAfter << " after, " << between << " between\n";
        EXPECT_EQ(between, 0);
    }

    jd::test::TempDir start_{"jd-kill-start"};
};

// The waiting screen of level 2: the shop button is shown and a pre-run offer may be the accessory; once
// it is declined the rating popup takes its turn and is put away.
void Level2(const fs::path& data) {
    jd::PlayerPrefs::Open(data.string());
    jd::PlayerPrefs::SetInt("VisibleLevelId", 2);
    jd::PlayerPrefs::SetInt("LevelNo", 1);
    jd::PlayerPrefs::SetInt("tutorialFirst", 0);  // level 1 showed the first-launch tutorial
    jd::PlayerPrefs::Close();
}

}  // namespace

TEST_F(KillPoints, AShopUnlockIsStoredWholeOrNotAtAll) {
    Check({"shop unlock", "--ads-fill 1", 10,
           "at 6.5 click Canvas/AccessoryOffer/Window/NoThanksBtn\n"
           "at 6.7 click Services/FakeRating/Popup/Card/Close\n"
           "at 7 click Canvas/ShopBtn\n"
           "at 7.6 click Canvas/ShopPanel/Sheet/Items/Grid/Item1/Locked/Ad\n"
           "at 7.8 ad watch\n",
           IsUnlock, UnlockKeys, Level2});
}

TEST_F(KillPoints, ASkinUnlockIsStoredWholeOrNotAtAll) {
    Check({"skin unlock", "--ads-fill 1", 12,
           "at 6.5 click Canvas/AccessoryOffer/Window/NoThanksBtn\n"
           "at 6.7 click Services/FakeRating/Popup/Card/Close\n"
           "at 7 click Canvas/ShopBtn\n"
           "at 7.5 click Canvas/ShopPanel/Sheet/SkinsTab\n"
           "at 7.8 click Canvas/ShopPanel/Sheet/Skins/Grid/Skin5/Locked\n"
           "at 8 click Canvas/ShopPanel/Sheet/Skins/Grid/Skin5/SelectedLocked/Ad\n"
           "at 8.2 ad watch\n",
           [](const json& e) { return e["type"] == "shop" && e["shop"] == "skin" && e["action"] == "unlock"; },
           [](const json&) { return std::vector<std::string>{"Skin_5", "Skin_Selected"}; }, Level2, 5,
           [](const json& e) { return e["type"] == "shop" && e["shop"] == "skin" && e["action"] == "ad"; }});
}

TEST_F(KillPoints, AnAccessoryRewardIsStoredWholeOrNotAtAll) {
    // Seed 4 (the runner's) with networks that always fill offers the accessory on level 2's waiting screen.
    Check({"accessory reward", "--ads-fill 1", 8,
           "at 6.5 click Canvas/AccessoryOffer/Window/ClaimBtn\n"
           "at 6.8 ad watch\n",
           IsUnlock, UnlockKeys, Level2, 4});
}

TEST_F(KillPoints, ALevelsCompletionIsStoredWholeOrNotAtAll) {
    Check({"level completion", "--scene 1 --level 1 --autoplay", 40, "",
           [](const json& e) {
               return e["type"] == "analytics" && e["params"].get<std::string>().find("_Complet") != std::string::npos;
           },
           [](const json&) { return std::vector<std::string>{"LevelNo", "VisibleLevelId"}; }, nullptr});
}
