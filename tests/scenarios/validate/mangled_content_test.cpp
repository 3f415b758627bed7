#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixtures/game_world.hpp"
#include "platform/content/content.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"

using namespace jd;

// A level damaged at random in thousands of ways is reported, never crashes, and what still parses can
// be built and torn down. The damage is seeded, so a failure reproduces.
TEST(MangledContentTest, DamagedLevelsAreReportedAndNeverCrashTheGame) {
    test::GameWorld w;
    Log::SetConsole(false);
    Content::SetRoot(JD_SOURCE_DIR "/assets");
    std::ifstream in(JD_SOURCE_DIR "/assets/templates/levels/level03.json");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string base = ss.str();
    ASSERT_FALSE(base.empty());

    uint64_t state = 12345;
    auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 33;
    };
    const char* junk[] = {"{", "}", "[", "]", "\"", ",", ":", "null", "1e999", "-", "\"type\"", "\\u0000", "\xff",
                          "0", "true", "{\"ref\":\"..\"}", "{\"template\":\"levels/level03\"}"};
    int reported = 0;
    for (int i = 0; i < 2000; ++i) {
        std::string text = base;
        for (int e = 0, edits = 1 + int(next() % 4); e < edits; ++e) {
            size_t pos = next() % text.size();
            switch (next() % 3) {
                case 0: text.erase(pos, 1 + next() % 8); break;
                case 1: text.insert(pos, junk[next() % std::size(junk)]); break;
                default: text[pos] = char(next() % 256);
            }
        }
        std::vector<std::string> stack;
        auto tpl = content::ParseTemplateText(text, "mangled.json", "mangled", false, Resources::Source(), stack);
        ASSERT_NE(tpl, nullptr);
        reported += !tpl->errors().empty();
        if (GameObject* g = Instantiate(tpl)) DestroyImmediate(g);
        if (i % 50 == 0) w.Frames(1);
    }
    EXPECT_GT(reported, 1000);  // most damage is noticed and named
}
