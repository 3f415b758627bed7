#include <gtest/gtest.h>

#include "platform/core/trace.hpp"
#include "fixtures/strict_json.hpp"
#include "fixtures/test_world.hpp"

using namespace jd;

// A line is valid JSON with each key once: a field that repeats a key the line has (the line's own
// "type" included) is left out and reported once per key, and the rest of the line is kept.
TEST(TraceTest, EveryLineIsStrictJsonAndARepeatedKeyIsLeftOut) {
    test::TestWorld w;
    Trace::Capture(true);
    Trace::ClearCaptured();
    for (int i = 0; i < 2; ++i) TraceEvent("sound").Field("type", "FootStep").Field("name", "FootStep").Field("name", "Cut");
    TraceEvent("odd").Field("text", "quote \" and \\ and\nnewline").Field("n", 3).Field("x", 0.5f).Raw("obj", R"({"a":1})");
    const auto& lines = Trace::Captured();
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& l : lines) {
        std::string problem;
        nlohmann::json j = test::ParseStrict(l, problem);
        EXPECT_TRUE(problem.empty()) << problem << ": " << l;
        if (j.is_discarded()) continue;
        EXPECT_TRUE(j.contains("t") && j.contains("frame"));
    }
    std::string problem;
    EXPECT_EQ(test::ParseStrict(lines[0], problem)["type"], "sound");
    EXPECT_EQ(test::ParseStrict(lines[0], problem)["name"], "FootStep") << "the first value stays";
    EXPECT_EQ(test::ParseStrict(lines[2], problem)["text"], "quote \" and \\ and\nnewline");
    int reports = 0;
    for (auto& l : w.logs) reports += l.rfind("error: trace:", 0) == 0;
    EXPECT_EQ(reports, 2) << "once for 'type', once for 'name', however often they repeat";
    Trace::Capture(false);

    EXPECT_TRUE(test::ParseStrict(R"({"a":1,"b":{"c":2,"c":3}})", problem).is_discarded());
    EXPECT_EQ(problem, "the key 'c' appears twice");
    EXPECT_TRUE(test::ParseStrict(R"({"a":{"k":1},"b":{"k":2}})", problem).is_object()) << "the same key in two objects";
}
