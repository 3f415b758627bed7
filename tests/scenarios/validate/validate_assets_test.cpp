/*
 * Runs the content validator over the shipped assets and over temporary copies of one level, and
 * compares the errors it returns with the expected ones. The fixture keeps the level as a JSON
 * value in memory: a test edits that value, and Validate writes it to disk and checks the
 * temporary templates folder. Content that is not JSON cannot go through that value, so the last
 * test writes the file itself and calls the validator directly.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/content/content.hpp"
#include "platform/content/validate.hpp"
#include "fixtures/test_world.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace jd;

namespace {
const std::string kAssets = std::string(JD_SOURCE_DIR) + "/assets";

// One line per error, streamed into the assertions so that a failed check shows the complete list.
std::string All(const std::vector<content::ContentError>& errors) {
    std::string s;
    for (auto& e : errors) s += e.ToString() + "\n";
    return s;
}

// A copy of level01 in a temporary templates/levels folder, with the track pieces, hazards, tutorial points
// and figures it nests copied beside it: includes resolve in the templates folder the file sits in.
struct BrokenLevel {
    test::TempDir tmp{"jd-validate"};
    // Declared after tmp because members are initialised in that order, and root reads tmp's path.
    fs::path root = tmp.path(), file;
    json level;
    BrokenLevel() {
        Content::SetRoot(kAssets);
        // This also creates templates itself, which must exist before the copies below, since
        // fs::copy does not create missing parent folders.
        fs::create_directories(root / "templates/levels");
        for (const char* folder : {"track", "hazards", "rewards", "characters", "effects"})
            fs::copy(kAssets + "/templates/" + folder, root / "templates" / folder, fs::copy_options::recursive);
        file = root / "templates/levels/level01.json";
        std::ifstream in(kAssets + "/templates/levels/level01.json");
        level = json::parse(in);
    }
    std::vector<content::ContentError> Validate() {
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // the file closed before the validator reads it.
        std::ofstream(file) << level.dump(1);
        return content::ValidateFiles({(root / "templates").string()});
    }
};
}  // namespace

TEST(ValidateAssetsTest, TheShippedAssetsHaveNoErrors) {
    Content::SetRoot(kAssets);
    auto errors = content::ValidateFiles({kAssets});
    EXPECT_TRUE(errors.empty()) << All(errors);
}

TEST(ValidateAssetsTest, AnUntouchedCopyOfALevelHasNoErrors) {
    BrokenLevel copy;
    auto errors = copy.Validate();
    EXPECT_TRUE(errors.empty()) << All(errors);
}

TEST(ValidateAssetsTest, ABrokenLevelListsEveryFaultWithFilePointerAndReason) {
    BrokenLevel copy;
    json& kids = copy.level["children"];
    // Assigning past the end of a JSON array would silently grow it, so the children replaced
    // below must already be there.
    ASSERT_GE(kids.size(), 4u);
    kids[2] = json{{"name", "Slot"}};  // a plain object to hang the broken components on
    kids[1]["template"] = "track/no_such_piece";
    kids[2]["components"] = json::array({
        {{"type", "BoxCollider"}, {"isTrigger", "yes"}},
        {{"type", "Jellyfish"}},
        {{"type", "BoxCollider"}, {"colour", {1, 0, 0}}},
        {{"type", "ChestEnding"}, {"LeftConfetti", {{"ref", "NoSuchChild"}}}},
    });
    auto errors = copy.Validate();

    struct Want {
        const char* pointer;
        const char* reason;  // a part of the reason that names the fault
    };
    const Want wants[] = {
        {"/children/1/template", "no_such_piece"},
        {"/children/2/components/0/isTrigger", "expected"},
        {"/children/2/components/1/type", "unknown component type 'Jellyfish'"},
        {"/children/2/components/2/colour", "unknown field 'colour'"},
        {"/children/2/components/3/LeftConfetti", "NoSuchChild"},
    };
    // The order of the errors does not matter. The five pointers differ, so five matches need five
    // different errors, and the size check after the loop then leaves no room for a sixth.
    for (const Want& want : wants) {
        bool found = std::any_of(errors.begin(), errors.end(), [&](const content::ContentError& e) {
            return e.file.ends_with("templates/levels/level01.json") && e.pointer == want.pointer &&
                   e.reason.find(want.reason) != std::string::npos;
        });
        EXPECT_TRUE(found) << want.pointer << ": " << want.reason << "\nreported:\n" << All(errors);
    }
    // Nothing else is reported, and nothing is reported twice.
    EXPECT_EQ(errors.size(), std::size(wants)) << All(errors);
    for (auto& e : errors) {
        EXPECT_FALSE(e.reason.empty()) << e.ToString();
        const std::string line = e.ToString();
        EXPECT_NE(line.find("level01.json"), std::string::npos) << line;
        EXPECT_NE(line.find(e.pointer), std::string::npos) << line;
    }
}

TEST(ValidateAssetsTest, ALevelThatIsNotJsonIsOneClearError) {
    BrokenLevel copy;
    copy.Validate();
    std::ofstream(copy.file) << "{\"name\": \"level01\", \"children\": [";
    auto errors = content::ValidateFiles({(copy.root / "templates").string()});
    // An assertion that stops the test, because the lines below read errors[0].
    ASSERT_EQ(errors.size(), 1u) << All(errors);
    EXPECT_TRUE(errors[0].file.ends_with("level01.json"));
    EXPECT_NE(errors[0].reason.find("not valid JSON"), std::string::npos) << errors[0].reason;
}
