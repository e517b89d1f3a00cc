/*
 * Checks how AnalyticsManager turns one event into calls on three services, and which manager is
 * the live instance. The map of an event reaches the engine unchanged, the analytics service as
 * typed parameters and the attribution service as text. The conversion tests call the static
 * converters directly; the others create a manager in a test engine and read the calls that its
 * recording services collected. Those calls are kept in the order they were made, so the order of
 * the services is checked too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/RecordingMeasurementServices.h"
#include "game/services/AnalyticsManager.h"
#include "tests/support/TestEngine.h"

using engine::AnalyticsMap;
using engine::AnalyticsParameter;
using engine::AnalyticsValue;
using game::AnalyticsManager;

namespace {

struct ConversionCase {
  const char* label;
  AnalyticsValue value;
  // An optional, because a value the analytics service has no type for is left out of its
  // parameters altogether.
  std::optional<AnalyticsParameter::ValueType> parameter;  // none: the analytics service gets no parameter
  std::string text;                                        // what the attribution service gets
};

class ConversionTest : public testing::TestWithParam<ConversionCase> {};

// The two services treat an unsupported value differently: the analytics list loses the entry,
// while the attribution list keeps the key with the text "no-value". The attribution side
// therefore has exactly one entry in every case.
TEST_P(ConversionTest, EachValueTypeBecomesWhatEachServiceTakes) {
  const auto& c = GetParam();
  const AnalyticsMap map{{"key", c.value}};

  const auto params = AnalyticsManager::ToAnalyticsParameters(map);
  if (c.parameter) {
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0].name, "key");
    EXPECT_EQ(params[0].value, *c.parameter);
  } else {
    EXPECT_TRUE(params.empty());
  }
  const auto values = AnalyticsManager::ToAttributionValues(map);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0], (std::pair<std::string, std::string>{"key", c.text}));
}

using P = AnalyticsParameter::ValueType;
// Integers are widened to 64 bits; 5000000000 does not fit in 32 and would be cut by a narrower
// type. A float is widened to double as it is, so 0.1f is not equal to the double 0.1, yet its
// text stays "0.1". A whole double loses its decimals in the text: 3.0 becomes "3". An empty
// string is still a value, unlike an unset one.
INSTANTIATE_TEST_SUITE_P(
    Values, ConversionTest,
    testing::Values(ConversionCase{"int", 42, P{std::int64_t{42}}, "42"},
                    ConversionCase{"negativeInt", -7, P{std::int64_t{-7}}, "-7"},
                    ConversionCase{"long", std::int64_t{5000000000}, P{std::int64_t{5000000000}},
                                   "5000000000"},
                    ConversionCase{"float", 1.5f, P{1.5}, "1.5"},
                    ConversionCase{"floatKeepsItsValue", 0.1f, P{static_cast<double>(0.1f)}, "0.1"},
                    ConversionCase{"double", 0.25, P{0.25}, "0.25"},
                    ConversionCase{"wholeDouble", 3.0, P{3.0}, "3"},
                    ConversionCase{"string", std::string("gold"), P{std::string("gold")}, "gold"},
                    ConversionCase{"emptyString", std::string(), P{std::string()}, ""},
                    ConversionCase{"otherType", true, std::nullopt, "no-value"},
                    ConversionCase{"noValue", std::monostate{}, std::nullopt, "no-value"}),
    [](const auto& info) { return std::string(info.param.label); });

// Setting a key again replaces its value but keeps its first place: "b" is given as 1 and then as
// 2, stays in front of "a" and ends as 2. The parameters follow the same order.
TEST(AnalyticsMapTest, KeepsInsertionOrderAndAKeyOnce) {
  AnalyticsMap map{{"b", 1}, {"a", "text"}, {"b", 2}};
  map.Set("c", 3.0);
  std::vector<std::string> keys;
  for (const auto& [k, v] : map) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(*map.Find("b"), AnalyticsValue(2));
  // A text literal is a pointer, which C++ converts to bool more readily than to std::string, so
  // the map has to take care of literals itself.
  EXPECT_TRUE(std::holds_alternative<std::string>(*map.Find("a")))
      << "a text literal is a string, not a bool";

  const auto params = AnalyticsManager::ToAnalyticsParameters(map);
  ASSERT_EQ(params.size(), 3u);
  EXPECT_EQ(params[0].name, "b");
  EXPECT_EQ(params[1].name, "a");
  EXPECT_EQ(params[2].name, "c");
}

class AnalyticsManagerTest : public testing::Test {
 protected:
  // Declared first, because the two references below are bound to its members.
  engine::test::TestEngine world{engine::test::TestEngineOptions().WithMeasurements()};
  engine::Engine& engine = world.engine;
  engine::RecordingMeasurementServices& services = world.measurements;
};

TEST_F(AnalyticsManagerTest, EventGoesToEngineThenAnalyticsThenAttribution) {
  auto* manager = engine.GetScene().CreateNode("Services")->AddComponent<AnalyticsManager>();
  const AnalyticsMap data{{"TotalUnlockedHoops", 3}, {"HoopUnlockedID", 10}};
  manager->LogCustomEvent("HoopUnlocked", data);

  ASSERT_EQ(services.Operations(), (std::vector<std::string>{"engine.CustomEvent", "analytics.LogEvent",
                                                             "attribution.TrackRichEvent"}));
  for (const auto& call : services.calls) EXPECT_EQ(call.name, "HoopUnlocked");
  // The first call carries the map, the second the typed parameters and the third the texts, so
  // each one is checked in its own field.
  EXPECT_EQ(services.calls[0].engineData, data) << "the engine gets the map unchanged";
  EXPECT_EQ(services.calls[1].parameters,
            (std::vector<AnalyticsParameter>{{"TotalUnlockedHoops", std::int64_t{3}},
                                             {"HoopUnlockedID", std::int64_t{10}}}));
  EXPECT_EQ(services.calls[2].values,
            (engine::AttributionValues{{"TotalUnlockedHoops", "3"}, {"HoopUnlockedID", "10"}}));
}

// An event without data is still sent to all three services; only its lists are empty.
TEST_F(AnalyticsManagerTest, EmptyMapReachesAllThreeWithNoParameters) {
  auto* manager = engine.GetScene().CreateNode("Services")->AddComponent<AnalyticsManager>();
  manager->LogCustomEvent("AppLaunch", {});
  ASSERT_EQ(services.calls.size(), 3u);
  EXPECT_TRUE(services.calls[0].engineData.Empty());
  EXPECT_TRUE(services.calls[1].parameters.empty());
  EXPECT_TRUE(services.calls[2].values.empty());
}

TEST_F(AnalyticsManagerTest, MissingServicesAreSkipped) {
  // Takes all three services away and puts just the analytics one back, so the manager has to pass
  // over the other two and still reach it.
  services.Unregister(engine);
  engine.SetService<engine::AnalyticsService>(&services);
  auto* manager = engine.GetScene().CreateNode("Services")->AddComponent<AnalyticsManager>();
  manager->LogCustomEvent("Round1_Won", {});
  EXPECT_EQ(services.Operations(), (std::vector<std::string>{"analytics.LogEvent"}));
}

// The first manager stays the instance. A second one marks its own node for destruction while it
// is being added, and the node goes with the next frame. Ending the duplicate must not clear the
// instance, whereas ending the first one must.
TEST_F(AnalyticsManagerTest, FirstManagerIsTheInstanceAndASecondDestroysItsObject) {
  auto& scene = engine.GetScene();
  engine::Node* first = scene.CreateNode("Services");
  auto* manager = first->AddComponent<AnalyticsManager>();
  EXPECT_EQ(AnalyticsManager::instance, manager);
  EXPECT_TRUE(first->IsPersistent());

  engine::Node* second = scene.CreateNode("Services");
  second->AddComponent<AnalyticsManager>();
  EXPECT_EQ(AnalyticsManager::instance, manager);
  EXPECT_TRUE(second->IsPersistent());
  EXPECT_TRUE(second->IsDestroyPending());
  // Destruction is carried out during a frame, so the root count is checked only after one has
  // run.
  engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  EXPECT_EQ(scene.GetRootCount(), 1u);
  EXPECT_EQ(scene.GetRoot(0), first);
  EXPECT_EQ(AnalyticsManager::instance, manager) << "the duplicate's end does not clear the live manager";

  scene.Destroy(first);
  engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  EXPECT_EQ(AnalyticsManager::instance, nullptr);
}

}  // namespace
