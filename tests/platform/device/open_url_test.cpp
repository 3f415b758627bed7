/*
 * Checks which addresses may leave the game, what each attempt writes to the trace, and how the
 * real launcher starts a process. The fixture swaps the launcher for a lambda that records the
 * address, so nothing is opened in most tests. Passing a null launcher brings the real one back,
 * and the last test runs that one against a script it puts on PATH.
 */
#include "platform/device/open_url.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/trace.hpp"
#include "fixtures/test_world.hpp"

using namespace jd;
namespace fs = std::filesystem;

namespace {
struct OpenUrl : ::testing::Test {
    test::TestWorld w;
    std::vector<std::string> launched;
    void SetUp() override {
        Trace::Capture(true);
        Trace::ClearCaptured();
        OpenURL::SetLauncher([this](const std::string& a) {
            launched.push_back(a);
            return true;
        });
    }
    void TearDown() override {
        Trace::Capture(false);
        // The launcher set above captures this fixture, so it must be gone before the fixture is.
        OpenURL::SetLauncher(nullptr);
    }
    int Errors() const {
        return int(std::count_if(w.logs.begin(), w.logs.end(), [](auto& l) { return l.starts_with("error"); }));
    }
};
}  // namespace

TEST_F(OpenUrl, RefusesAnythingButPlainWebAndMailAddresses) {
    // Each entry breaks a rule: a scheme other than http, https or mailto, a space or control
    // character, a missing host or recipient, or text that does not begin with a scheme.
    const char* refused[] = {"file:///etc/passwd",
                             "javascript:alert(1)",
                             "JavaScript:alert(1)",
                             "https://example.com/a b",
                             "https://example.com/\nrm -rf ~",
                             "https://example.com/\tx",
                             "https://example.com/\x7f",
                             " https://example.com",
                             "",
                             "http://",
                             "https:///path",
                             "mailto:",
                             "ftp://example.com",
                             "example.com",
                             "-https://example.com",
                             "intent://scan/#Intent;scheme=zxing;end"};
    for (const char* a : refused) EXPECT_FALSE(OpenURL::Open(a)) << a;
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(Errors(), int(std::size(refused)));
    // Well formed but 9014 characters long, so its length alone gets it refused. It comes after
    // the error count, which covers the table.
    EXPECT_FALSE(OpenURL::Open(std::string(9000, 'a').insert(0, "https://x.com/")));
}

TEST_F(OpenUrl, PassesAcceptedAddressesToTheLauncherUntouchedAsOneArgument) {
    // Upper case in the scheme is accepted, and so are shell characters, because the address
    // travels as one argument.
    const std::vector<std::string> accepted = {"https://example.com/privacy",
                                               "HTTP://Example.com",
                                               "mailto:help@example.com?subject=Jelly%20Dash",
                                               "https://example.com/a;b&c=$(rm${IFS}-rf${IFS}~)`id`|x'\"<>"};
    for (auto& a : accepted) EXPECT_TRUE(OpenURL::Open(a)) << a;
    EXPECT_EQ(launched, accepted);
    EXPECT_EQ(Errors(), 0);
    ASSERT_EQ(Trace::Captured().size(), accepted.size());
    EXPECT_NE(Trace::Captured()[0].find(R"("type":"open_url","url":"https://example.com/privacy","result":"opened")"),
              std::string::npos)
        << Trace::Captured()[0];
}

TEST_F(OpenUrl, TraceTellsRefusedAndFailedOpens) {
    // A launcher that returns false gives "failed" for an accepted address; a refused address is
    // traced as "refused" instead.
    OpenURL::SetLauncher([](const std::string&) { return false; });
    OpenURL::Open("https://example.com");
    OpenURL::Open("file:///x");
    ASSERT_EQ(Trace::Captured().size(), 2u);
    EXPECT_NE(Trace::Captured()[0].find(R"("result":"failed")"), std::string::npos);
    EXPECT_NE(Trace::Captured()[1].find(R"("url":"file:///x","result":"refused")"), std::string::npos);
}

// The real launcher, with a stand-in xdg-open first on PATH that records its arguments.
TEST_F(OpenUrl, SpawnsXdgOpenWithTheAddressAsItsOnlyArgumentAndNoShell) {
    test::TempDir tmp("jd-openurl");
    std::string dir = tmp.str(), out = dir + "/args";
    {
        std::ofstream s(dir + "/xdg-open");
        // The script writes to a temporary name and then renames it, so the polling loop below
        // never finds a half-written file.
        s << "#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$1\"; } > " << out << ".tmp && mv " << out << ".tmp " << out << "\n";
    }
    fs::permissions(dir + "/xdg-open", fs::perms::owner_all);
    std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    // The folder goes in front so that this xdg-open is found first, while the script can still
    // find mv in the old entries.
    setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
    OpenURL::SetLauncher(nullptr);

    // A shell would expand ${IFS} to white space and create the two files. The address itself
    // holds no space, so it passes the check and reaches the launcher.
    const std::string url = "https://example.com/a;touch${IFS}" + dir + "/pwned;$(touch${IFS}" + dir + "/pwned2)";
    ASSERT_TRUE(OpenURL::Open(url));
    // Waits up to 5 s (500 times 10 ms), since the script may still be running when Open returns.
    for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(fs::exists(dir + "/pwned"));
    EXPECT_FALSE(fs::exists(dir + "/pwned2"));

    // No xdg-open at all: an error, not a crash.
    setenv("PATH", (dir + "/none").c_str(), 1);
    // PATH now names one folder that does not exist, so the lookup of the program fails.
    EXPECT_FALSE(OpenURL::Open("https://example.com"));
    EXPECT_TRUE(w.Logged("cannot start xdg-open"));
    setenv("PATH", oldPath.c_str(), 1);
}
