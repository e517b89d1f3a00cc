/*
 * Checks that AttributionManager leaves its service alone until the first frame, then sets the key
 * and app id before it initialises and reports the launch. The second frame shows that this
 * happens only once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/RecordingMeasurementServices.h"
#include "game/services/AttributionManager.h"
#include "tests/support/TestEngine.h"

namespace {

TEST(AttributionManagerTest, FirstFrameStartsTheServiceInOrderWithTheConfiguredValues) {
  engine::test::TestEngine world(engine::test::TestEngineOptions().WithMeasurements());
  const engine::RecordingMeasurementServices& services = world.measurements;
  world.GetScene().CreateNode("ServicesObject")->AddComponent<game::AttributionManager>();
  EXPECT_TRUE(services.calls.empty()) << "nothing before the first frame";

  world.RunFrames(2);

  ASSERT_EQ(services.Operations(),
            (std::vector<std::string>{"attribution.SetDevKey", "attribution.SetAppId", "attribution.Init",
                                      "attribution.ReportLaunch"}));
  EXPECT_EQ(services.calls[0].name, RR_ATTRIBUTION_DEV_KEY);
  EXPECT_EQ(services.calls[1].name, RR_PACKAGE_ID);
  EXPECT_EQ(services.calls[2].name, RR_ATTRIBUTION_DEV_KEY);
  EXPECT_EQ(services.calls[2].second, "ServicesObject");
  // The key must not reach the log. An empty text is contained in any line, so the check needs a
  // key that is not empty.
  if (!std::string(RR_ATTRIBUTION_DEV_KEY).empty()) {
    EXPECT_FALSE(world.log.Contains(RR_ATTRIBUTION_DEV_KEY));
  }
}

}  // namespace
