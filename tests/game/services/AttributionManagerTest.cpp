#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/RecordingMeasurementServices.h"
#include "game/services/AttributionManager.h"

namespace {

TEST(AttributionManagerTest, FirstFrameStartsTheServiceInOrderWithTheConfiguredValues) {
  engine::Engine engine;
  engine::RecordingMeasurementServices services;
  services.Register(engine);
  engine::LogCapture log;
  engine.GetScene().CreateNode("ServicesObject")->AddComponent<game::AttributionManager>();
  EXPECT_TRUE(services.calls.empty()) << "nothing before the first frame";

  engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);

  ASSERT_EQ(services.Operations(),
            (std::vector<std::string>{"attribution.SetDevKey", "attribution.SetAppId", "attribution.Init",
                                      "attribution.ReportLaunch"}));
  EXPECT_EQ(services.calls[0].name, RR_ATTRIBUTION_DEV_KEY);
  EXPECT_EQ(services.calls[1].name, RR_PACKAGE_ID);
  EXPECT_EQ(services.calls[2].name, RR_ATTRIBUTION_DEV_KEY);
  EXPECT_EQ(services.calls[2].second, "ServicesObject");
  if (!std::string(RR_ATTRIBUTION_DEV_KEY).empty()) {
    EXPECT_FALSE(log.Contains(RR_ATTRIBUTION_DEV_KEY));
  }
}

}  // namespace
