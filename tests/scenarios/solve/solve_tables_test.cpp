// The level designer's promises, read from `jellydash solve` runs of every shipped row (the CTest cases
// solve_crude_* and solve_bot_*): the bot wins every row at every frame rate without losing a part, no
// fixed slider value wins more than one row, no crude player of the fixed list wins more than a third of
// the rows, the share of crude players that win a row falls from level 1 to level 12, and no run ends
// standing still for good.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Played {
    std::string policy, row, outcome, reason;
    double seconds = 0.0;
    int partsLost = 0;
};

// Every run in the results files whose names start with `prefix`.
std::vector<Played> Read(const std::string& prefix) {
    std::vector<Played> out;
    for (const auto& entry : fs::directory_iterator(JD_SOLVE_RESULTS)) {
        if (entry.path().filename().string().rfind(prefix, 0) != 0) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::istringstream s(line);
            Played r;
            std::string seconds, parts;
            std::getline(s, r.policy, '\t');
            std::getline(s, r.row, '\t');
            std::getline(s, r.outcome, '\t');
            std::getline(s, seconds, '\t');
            std::getline(s, parts, '\t');
            std::getline(s, r.reason);
            r.seconds = std::stod(seconds);
            r.partsLost = std::stoi(parts);
            out.push_back(r);
        }
    }
    return out;
}

const std::vector<std::string>& Rows() {
    static const std::vector<std::string> rows = [] {
        std::vector<std::string> r;
        for (int i = 1; i <= 12; ++i) r.push_back((i < 10 ? "level0" : "level") + std::to_string(i));
        for (int i = 1; i <= 3; ++i) r.push_back("race0" + std::to_string(i));
        return r;
    }();
    return rows;
}

bool Fixed(const std::string& policy) { return policy.rfind("fixed:", 0) == 0; }

class SolveTables : public ::testing::Test {
protected:
    void SetUp() override {
        crude = Read("crude_");
        ASSERT_FALSE(crude.empty()) << "no results in " << JD_SOLVE_RESULTS << ": the solve_crude_* cases write them";
        for (const Played& r : crude) {
            wins[r.policy] += r.outcome == "won";
            policies.insert(r.policy);
        }
    }
    std::vector<Played> crude;
    std::map<std::string, int> wins;  // rows won by each policy
    std::set<std::string> policies;
};

}  // namespace

TEST_F(SolveTables, EveryCrudePlayerPlayedEveryRow) {
    std::map<std::string, std::set<std::string>> rowsOf;
    for (const Played& r : crude) rowsOf[r.policy].insert(r.row);
    int fixed = 0;
    for (const auto& [policy, rows] : rowsOf) {
        EXPECT_EQ(rows.size(), Rows().size()) << policy;
        fixed += Fixed(policy);
    }
    EXPECT_EQ(fixed, 101) << "the sweep: fixed:0.00 to fixed:1.00";
    EXPECT_GE(policies.size() - size_t(fixed), 15u) << "alternating, random and reactive players";
}

TEST(SolveBot, WinsEveryRowWholeAtTwentyThirtySixtyAndAHundredTwentyFramesASecond) {
    for (const char* fps : {"20fps", "30fps", "60fps", "120fps"}) {
        SCOPED_TRACE(fps);
        std::set<std::string> won;
        for (const Played& r : Read(std::string("bot_") + fps)) {
            EXPECT_EQ(r.outcome, "won") << r.row << ": " << r.reason;
            EXPECT_EQ(r.partsLost, 0) << r.row << ": the bot resizes in time at every frame rate";
            if (r.outcome == "won") won.insert(r.row);
        }
        EXPECT_EQ(won.size(), Rows().size());
    }
}

TEST_F(SolveTables, NoFixedSliderValueWinsMoreThanOneRow) {
    for (const auto& [policy, n] : wins) {
        if (Fixed(policy)) {
            EXPECT_LE(n, 1) << policy;
        }
    }
}

TEST_F(SolveTables, NoAlternatingRandomOrReactivePlayerWinsMoreThanAThirdOfTheRows) {
    const int third = int(Rows().size()) / 3;
    for (const auto& [policy, n] : wins) {
        if (!Fixed(policy)) {
            EXPECT_LE(n, third) << policy;
        }
    }
}

// Level 1 is the gentlest and level 12 the most demanding: from one level to the next the share of crude
// players that get through never grows, and it ends well below where it starts.
TEST_F(SolveTables, TheShareOfCrudePlayersThatWinFallsFromLevelOneToLevelTwelve) {
    std::map<std::string, int> won;
    for (const Played& r : crude) won[r.row] += r.outcome == "won";
    std::ostringstream table;
    for (int i = 0; i < 12; ++i) table << Rows()[size_t(i)] << " " << won[Rows()[size_t(i)]] << "  ";
    SCOPED_TRACE("crude players winning each level: " + table.str());
    for (int i = 1; i < 12; ++i)
        EXPECT_LE(won[Rows()[size_t(i)]], won[Rows()[size_t(i - 1)]]) << Rows()[size_t(i)] << " after " << Rows()[size_t(i - 1)];
    EXPECT_GT(won["level01"], won["level12"]);
    std::printf("%s\n", table.str().c_str());
}

TEST_F(SolveTables, NoRunEndsStandingStillForGoodAndEveryFailureSaysWhy) {
    for (const Played& r : crude) {
        EXPECT_NE(r.outcome, "soft-lock") << r.policy << " on " << r.row << ": " << r.reason;
        if (r.outcome != "won") {
            EXPECT_FALSE(r.reason.empty()) << r.policy << " on " << r.row;
        }
    }
}
