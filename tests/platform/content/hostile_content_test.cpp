// Content written to break the reader: too deep, too large, not quite numbers, not quite text. Each gets
// an error that says where and why, and nothing crashes or runs out of memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixtures/content_fixture.hpp"
#include "platform/content/detail/template_data.hpp"
#include "platform/content/validate.hpp"
#include "platform/core/game_object.hpp"

using namespace jd;
using namespace jd::test;
namespace fs = std::filesystem;

namespace {

// Square brackets and nothing else, so Nest(3) is "[[[]]]". The depth must not be negative, since
// the cast would turn it into a huge size.
std::string Nest(int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); }

// Puts each error on a line of its own. No errors give "", and counting the newlines counts the
// errors as long as no message holds a newline itself, which the object limit test relies on.
std::string AllErrors(const std::vector<content::ContentError>& errors) {
    std::string s;
    for (auto& e : errors) s += e.ToString() + "\n";
    return s;
}

// Gives each test a temporary directory for the files it writes. The limits are set through a
// static call and outlive a test, so the destructor puts the defaults back, even when an ASSERT
// has ended the test early. Otherwise a limit of 50 objects would carry over into the next test.
struct HostileContent : ContentWorld {
    TempDir tmp{"jd-hostile"};
    ~HostileContent() override { Content::SetLimits({}); }
    // Binary mode keeps the bytes exactly as given, and the temporary stream closes at the end of
    // its statement, so the file is complete on return.
    void Write(const std::string& rel, const std::string& text) {
        fs::path p = tmp.path() / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    std::vector<content::ContentError> Validate(const std::string& rel = "") {
        return content::ValidateFiles({(tmp.path() / rel).string()});
    }
};

}  // namespace

TEST_F(HostileContent, BadTextGivesAnErrorWithItsPlace) {
    struct Case {
        const char* what;
        std::string text;
        const char* error;  // "" : no error
    };
    const std::string bom = "\xEF\xBB\xBF";
    const Case cases[] = {
        {"nesting past the limit", "{\"name\": \"a\", \"x\":\n" + Nest(200) + "}",
         "bad.json: not valid JSON: line 2, column 128: arrays and objects nest deeper than 128 levels (the limit "
         "--max-json-depth)"},
        {"nesting at the limit", "{\"name\": \"a\", \"components\": [{\"type\": \"Probe\", \"floats\": " + Nest(1) +
                                     "}], \"children\": []}",
         ""},
        {"a byte-order mark is read past", bom + "{\"name\": \"a\"}", ""},
        {"a byte-order mark before bad JSON", bom + "{\"name\":\n }", "not valid JSON: parse error at line 2, column 2"},
        {"a syntax error", "{\"name\": \"a\",\n  \"tag\" \"x\"}", "not valid JSON: parse error at line 2, column 11"},
        {"too large for a double", "{\"name\": \"a\",\n \"transform\": {\"position\": [1e999, 0, 0]}}",
         "not valid JSON: line 2, column 29: the number 1e999 is beyond the range of a double"},
        {"too small for a double is zero", "{\"name\": \"a\", \"transform\": {\"position\": [1e-400, -1e-400, 0]}}", ""},
        {"a float field beyond a float", "{\"name\": \"a\", \"components\": [{\"type\": \"Probe\", \"f\": 1e39}]}",
         "/components/0/f: the number does not fit in a float"},
        {"one huge scale", "{\"name\": \"a\", \"transform\": {\"scale\": 1e39}}",
         "/transform/scale: a scale is at most 10000 in size"},
        {"a huge scale axis", "{\"name\": \"a\", \"transform\": {\"scale\": [1, 1e30, 1]}}",
         "/transform/scale: a scale is at most 10000 in size"},
        {"a broken UTF-8 byte", "{\"name\": \"a\xC3(\"}", "not valid JSON: line 1, column 12: the text is not valid UTF-8"},
        {"an overlong UTF-8 form", "{\"name\": \"\xC0\xAF\"}", "the text is not valid UTF-8"},
        {"a UTF-8 surrogate", "{\"name\": \"x\xED\xA0\x80\"}", "the text is not valid UTF-8"},
        {"UTF-8 cut short at the end", "{\"name\": \"\xE2\x9C", "the text is not valid UTF-8"},
        {"broken UTF-8 after an escape", "{\"name\": \"\\n\xFF\"}", "the text is not valid UTF-8"},
        {"good UTF-8", "{\"name\": \"h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x8D\xAE\"}", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = Parse(c.text);
        std::string errors = AllErrors(t->errors());
        if (!*c.error)
            EXPECT_EQ(errors, "");
        else
            EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
    }
    // A parse without errors would not show what became of the number, so the stored value is
    // checked: 1e-400 lies below the smallest double and reads as 0.
    EXPECT_EQ(Parse("{\"name\": \"a\", \"transform\": {\"position\": [1e-400, 2, 0]}}")->data().nodes[0].position.x, 0.f);
    EXPECT_EQ(Parse("\xEF\xBB\xBF{\"name\": \"Bommed\"}")->rootName(), "Bommed");
}

TEST_F(HostileContent, AChainOfTemplatesThousandsDeepStopsAtTheLimitInValidateAndInTheGame) {
    const int n = 4000;
    // c0 includes c1 and so on up to c3999, which has no children and ends the chain.
    for (int i = 0; i < n; ++i)
        Write("templates/c" + std::to_string(i) + ".json",
              "{\"name\": \"c" + std::to_string(i) + "\"" +
                  (i + 1 < n ? ", \"children\": [{\"template\": \"c" + std::to_string(i + 1) + "\"}]" : "") + "}");
    Write("scenes/deep.json", "{\"name\": \"deep\", \"objects\": [{\"template\": \"c0\"}]}");
    auto errors = Validate("scenes");
    ASSERT_FALSE(errors.empty());
    // The scene is the first of the 32.
    EXPECT_NE(AllErrors(errors).find("c30.json: /children/0/template: template 'c31' would nest templates deeper than "
                                     "32 (the limit --max-template-depth); left out"),
              std::string::npos)
        << AllErrors(errors);

    // The game loads what fits and says what it left out, once.
    Content::SetRoot(tmp.str());
    // Here c0 is itself level 1, with no scene above it, so c0 to c31 fit and c32 is left out: one
    // object each, 32 in all. In validate the scene took up a level, so the cut came at c31.
    auto t = Resources::Load("c0");
    ASSERT_TRUE(t);
    GameObject* root = Instantiate(t);
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->transform()->Find("c1/c2/c3"));
    EXPECT_EQ(t->objectCount(), 32u);
    EXPECT_EQ(Count("would nest templates deeper than 32"), 1);

    // A larger limit is a setting.
    Content::SetLimits({.maxTemplateDepth = 100});
    EXPECT_EQ(Resources::Load("c0")->objectCount(), 100u);
}

TEST_F(HostileContent, IncludesThatMultiplyStopAtTheObjectLimitQuickly) {
    // Eight levels of ten includes each would make 10^8 objects.
    for (int level = 0; level < 8; ++level) {
        std::string kids;
        // m0 gets no children, which ends the chain. Each level above includes the one below ten
        // times, so the sizes run 1, 11, 111, 1111 and so on.
        for (int k = 0; level > 0 && k < 10; ++k)
            kids += std::string(k ? "," : "") + "{\"template\": \"m" + std::to_string(level - 1) + "\"}";
        Write("templates/m" + std::to_string(level) + ".json",
              "{\"name\": \"m\", \"children\": [" + kids + "]}");
    }
    auto errors = Validate("templates/m7.json");
    std::string all = AllErrors(errors);
    // m5 has 111111 objects: two of them are too many.
    EXPECT_NE(all.find("m6.json: /children/1/template: including template 'm5' makes more than 200000 objects (the "
                       "limit --max-objects); this template is not built"),
              std::string::npos)
        << all;
    // m6 was dropped whole, so to m7 it is a template without objects, and a second error follows
    // from the first.
    EXPECT_NE(all.find("m7.json: /children/0/template: template 'm6' has no objects to instantiate"), std::string::npos)
        << all;

    Content::SetLimits({.maxObjects = 50});
    Content::SetRoot(tmp.str());
    // With the root as 1, four copies of m1 at 11 objects bring m2 to 45, and the fifth would make
    // 56, past the 50.
    EXPECT_FALSE(Resources::Load("m2"));  // 111 objects
    EXPECT_EQ(Count("makes more than 50 objects (the limit --max-objects)"), 1);
    ASSERT_TRUE(Resources::Load("m1"));
    EXPECT_EQ(Resources::Load("m1")->objectCount(), 11u);
}

// A template's own objects count as much as what it includes, in validate and in the game.
TEST_F(HostileContent, ATemplatesOwnObjectsMeetTheObjectLimit) {
    auto Flat = [&](const std::string& name, int children) {
        std::string kids;
        for (int k = 0; k < children; ++k) kids += std::string(k ? "," : "") + "{\"name\": \"o\"}";
        Write("templates/" + name + ".json", "{\"name\": \"" + name + "\", \"children\": [" + kids + "]}");
    };
    Flat("fits", 49);     // 50 objects with its root
    Flat("beyond", 50);   // 51
    Flat("huge", 20000);  // far beyond: stops at the limit, not at the end
    Flat("forty", 39);
    // Its root and the forty included fit; the tenth of its own objects after them does not.
    std::string own;
    for (int k = 0; k < 10; ++k) own += ", {\"name\": \"own\"}";
    Write("templates/mixed.json", "{\"name\": \"mixed\", \"children\": [{\"template\": \"forty\"}" + own + "]}");
    Content::SetLimits({.maxObjects = 50});
    Content::SetRoot(tmp.str());
    struct Case {
        const char* name;
        const char* error;  // "" : it loads
    } cases[] = {
        {"fits", ""},
        {"beyond", "beyond.json: /children/49: this object makes more than 50 objects (the limit --max-objects); this "
                   "template is not built"},
        {"huge", "huge.json: /children/49: this object makes more than 50 objects"},
        {"mixed", "mixed.json: /children/10: this object makes more than 50 objects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string errors = AllErrors(Validate(std::string("templates/") + c.name + ".json"));
        if (!*c.error) {
            EXPECT_EQ(errors, "");
            ASSERT_TRUE(Resources::Load(c.name));
            EXPECT_EQ(Resources::Load(c.name)->objectCount(), 50u);
        } else {
            EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
            // One newline means one error: reading stops at the first object past the limit, so
            // the 20000 children of "huge" do not give thousands of messages.
            EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
            // The log still holds the lines of earlier cases, which contain the same text, so the
            // count is taken just before the load and has to grow by exactly one.
            const int said = Count("this object makes more than 50 objects");
            EXPECT_FALSE(Resources::Load(c.name));
            EXPECT_EQ(Count("this object makes more than 50 objects"), said + 1);
        }
    }
}

TEST_F(HostileContent, ValidateFollowsTheTemplatesThatFieldsName) {
    // The scene names a level only through a field; the level itself is broken, and so is what it names.
    Write("scenes/game.json",
          "{\"name\": \"game\", \"objects\": [{\"name\": \"Catalogue\", \"components\": [{\"type\": \"Probe\", "
          "\"level\": {\"template\": \"levels/one\"}}]}]}");
    Write("templates/levels/one.json",
          "{\"name\": \"One\", \"components\": [{\"type\": \"Probe\", \"i\": \"three\", \"level\": {\"template\": "
          "\"levels/two\"}}]}");
    Write("templates/levels/two.json", "{\"name\": \"Two\", \"tag\": 5}");
    // Only the scenes directory is passed in, so both errors can be found only by following the
    // level fields from game to one to two. The bad "i" in one must not keep its level field from
    // being followed.
    std::string all = AllErrors(Validate("scenes"));
    EXPECT_NE(all.find("levels/one.json: /components/0/i: expected an integer, got a string"), std::string::npos) << all;
    EXPECT_NE(all.find("levels/two.json: /tag: expected a string, got an integer"), std::string::npos) << all;
}

TEST_F(HostileContent, FilesThatAreNotRegularAreRefusedWithoutWaiting) {
    fs::create_directories(tmp.path() / "templates");
    // Opening a FIFO for reading normally blocks until a writer opens it, and /dev/zero never
    // comes to an end, so simply reading them would hang the test or use up memory. The symbolic
    // link is judged by what it points to, a device.
    ASSERT_EQ(mkfifo((tmp.path() / "templates/pipe.json").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", tmp.path() / "templates/zero.json");
    Content::SetRoot(tmp.str());
    for (const char* path : {"pipe", "zero"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Resources::Load(path));
        EXPECT_EQ(Count(std::string(path) + ".json: cannot be read: not a regular file"), 1);
    }
}
