/*
 * Runs content validation over folders and single files and checks the errors it returns. Each
 * error carries a file, a pointer to the offending JSON value and a reason. One test expects an
 * exact set of errors from broken content, one expects none from good content, and one follows a
 * loop of template includes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures/content_fixture.hpp"
#include "platform/content/validate.hpp"

using namespace jd;
using namespace jd::test;

using ValidateTest = ContentWorld;

TEST_F(ValidateTest, ListsEveryErrorOfEveryFileInAFolder) {
    auto errors = content::ValidateFiles({JD_SOURCE_DIR "/tests/platform/content/invalid", JD_SOURCE_DIR "/tests/platform/content/no_such"});
    struct Want {
        const char* file;
        const char* pointer;
        const char* reason;
    };
    // The pointer walks the JSON by key and zero-based index: /objects/2/components/0/colour is
    // the colour key of the first component of the third object. It is empty when the error
    // concerns the file as a whole.
    const Want wants[] = {
        {"invalid/templates/enemy.json", "/components/0/i", "expected an integer, got a number"},
        {"invalid/templates/enemy.json", "/components/0/go", "no object at 'Eyes'"},
        {"invalid/templates/enemy.json", "/components/1/type", "unknown component type 'Jumper'"},
        {"invalid/templates/broken.json", "", "not valid JSON"},
        {"invalid/scenes/level.json", "/objects/1/template", "template 'ghost' not found"},
        {"invalid/scenes/level.json", "/objects/2/components/0/colour", "unknown field 'colour' for Probe"},
        {"invalid/scenes/level.json", "/objects/2/components/0/onPing/0/method", "Probe has no registered method 'Explode'"},
        {"tests/platform/content/no_such", "", "no such file or folder"},
    };
    for (const Want& want : wants) {
        bool found = std::any_of(errors.begin(), errors.end(), [&](const content::ContentError& e) {
            // The file is matched by its ending because the reported path may begin with the
            // source folder, and the reason by a part of it; the pointer must match exactly.
            return e.file.ends_with(want.file) && e.pointer == want.pointer && e.reason.find(want.reason) != std::string::npos;
        });
        EXPECT_TRUE(found) << want.file << ": " << want.pointer << ": " << want.reason;
    }
    // enemy.json is validated on its own and through the scene that includes it: reported once.
    EXPECT_EQ(errors.size(), std::size(wants));
    for (auto& e : errors) SCOPED_TRACE(e.ToString());
    EXPECT_TRUE(w.logs.empty()) << "validation returns errors, it does not log them";
}

TEST_F(ValidateTest, GoodContentHasNoErrors) {
    auto errors = content::ValidateFiles({kAssets + "/scenes", kAssets + "/templates/house.json",
                                          kAssets + "/templates/events.json", kAssets + "/templates/pair.json"});
    for (auto& e : errors) ADD_FAILURE() << e.ToString();
}

TEST_F(ValidateTest, AnIncludeCycleIsFound) {
    auto errors = content::ValidateFiles({kAssets + "/templates/bad/cycle_a.json"});
    ASSERT_EQ(errors.size(), 1u);
    // The error belongs to cycle_b, not to the file passed in, because cycle_b holds the include
    // that closes the loop.
    EXPECT_TRUE(errors[0].file.ends_with("bad/cycle_b.json"));
    EXPECT_NE(errors[0].reason.find("includes itself (bad/cycle_a -> bad/cycle_b -> bad/cycle_a)"), std::string::npos)
        << errors[0].reason;
}
