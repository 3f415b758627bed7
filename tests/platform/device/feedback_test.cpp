// Haptics and toasts: what reaches the trace and the backend hook.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/trace.hpp"
#include "platform/device/toast.hpp"
#include "platform/device/vibrator.hpp"
#include "fixtures/test_world.hpp"

using namespace jd;

namespace {
// Captures the trace for each test, starting from an empty buffer. The capture switch and both
// hooks are shared by the whole process, so TearDown resets them: a hook left in place would still
// refer to locals of a test that has ended.
struct Feedback : ::testing::Test {
    test::TestWorld w;
    void SetUp() override {
        Trace::Capture(true);
        Trace::ClearCaptured();
    }
    void TearDown() override {
        Trace::Capture(false);
        Vibrator::SetHook(nullptr);
        Toast::SetHook(nullptr);
    }
    // The trace lines without their clock prefix.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        // Cuts the text before the "type" key, which includes the opening brace, while the closing
        // brace stays. That is why the expected strings end in an unmatched brace. A line without
        // the key would make substr throw.
        for (auto& l : Trace::Captured()) out.push_back(l.substr(l.find("\"type\"")));
        return out;
    }
};
}  // namespace

TEST_F(Feedback, VibrateAndCancelReachTheTraceTheDebugLogAndTheHook) {
    std::vector<std::pair<HapticOp, int64_t>> calls;
    Vibrator::SetHook([&](HapticOp op, int64_t ms) { calls.emplace_back(op, ms); });
    Vibrator::Vibrate(50);
    Vibrator::Cancel();
    EXPECT_EQ(Events(), (std::vector<std::string>{R"("type":"haptic","kind":"vibrate","ms":50})",
                                                  R"("type":"haptic","kind":"cancel"})"}));
    // A cancel has no length, so the hook receives 0 ms for it.
    EXPECT_EQ(calls, (std::vector<std::pair<HapticOp, int64_t>>{{HapticOp::Vibrate, 50}, {HapticOp::Cancel, 0}}));
    EXPECT_TRUE(w.Logged("debug: haptic: vibrate 50 ms"));
    EXPECT_TRUE(w.Logged("debug: haptic: cancel"));
}

TEST_F(Feedback, AFailingHapticBackendNeverStopsTheGameAndBadLengthsAreRefused) {
    // The exception has to be caught inside Vibrate, and its text must turn up in the engine log.
    Vibrator::SetHook([](HapticOp, int64_t) { throw std::runtime_error("no vibrator"); });
    EXPECT_NO_THROW(Vibrator::Vibrate(50));
    EXPECT_TRUE(w.Logged("no vibrator"));
    // Empties the buffer so that the check below judges the two refused lengths alone.
    Trace::ClearCaptured();
    Vibrator::Vibrate(0);
    Vibrator::Vibrate(-3);
    EXPECT_TRUE(Events().empty());
}

TEST_F(Feedback, ToastReachesTheTraceAndTheHookForItsDuration) {
    std::vector<std::pair<std::string, float>> shown;
    Toast::SetHook([&](const std::string& t, float s) { shown.emplace_back(t, s); });
    Toast::Show("Sorry, No Internet Connection!", true);
    Toast::Show("Not \"Connected\"!", false);
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            R"("type":"toast","text":"Sorry, No Internet Connection!","long":true})",
                            R"("type":"toast","text":"Not \"Connected\"!","long":false})"}));
    ASSERT_EQ(shown.size(), 2u);
    // The trace carries the long flag, while the hook gets seconds: 3.5 for a long toast and 2 for
    // a short one.
    EXPECT_EQ(shown[0].second, 3.5f);
    EXPECT_EQ(shown[1].first, "Not \"Connected\"!");
    EXPECT_EQ(shown[1].second, 2.0f);
}
