#include <gtest/gtest.h>

#include "fixtures/game_world.hpp"
#include "game/monetization/services/metrics_activator.hpp"
#include "platform/services/metrics.hpp"

using namespace jd;

// The first activation of an install is flagged as such and later ones are not; a malformed key
// leaves the client inactive and never shows up in the log or the trace.
TEST(MetricsActivatorTest, FirstActivationOnceAndTheKeyNeverWritten) {
    {
    test::GameWorld w;
    MetricsActivator::APIKEY = "3f1c2a9e-5b7d-4e21-9c8a-0d6b4f2e7a15";
    MetricsActivator::Activate();
    MetricsActivator::Activate();
    auto lines = w.TraceOf("metrics");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(R"("first_activation_as_update":true)"), std::string::npos);
    EXPECT_NE(lines[1].find(R"("first_activation_as_update":false)"), std::string::npos);
    EXPECT_TRUE(MetricsClient::activated());
    for (auto& l : lines) EXPECT_EQ(l.find("3f1c2a9e"), std::string::npos);
    }

    for (const char* bad : {"", "3f1c2a9e5b7d4e219c8a0d6b4f2e7a15", "3f1c2a9e-5b7d-4e21-9c8a-0d6b4f2e7a1g"}) {
        SCOPED_TRACE(bad);
        test::GameWorld v;
        MetricsActivator::APIKEY = bad;
        EXPECT_FALSE(MetricsClient::Activate(bad, false));
        EXPECT_TRUE(v.Logged("the API key is not a 36-character GUID"));
        for (auto& l : v.logs) {
            EXPECT_TRUE(!*bad || l.find(bad) == std::string::npos) << l;
        }
    }
}
