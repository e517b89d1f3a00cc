#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// An owner as the game writes them: the event private, its sink public.
class Hoop {
 public:
  Sink<int> Scored() { return scored; }
  void Score(int points) { scored.Invoke(points); }
  size_t Listeners() const { return scored.SubscriberCount(); }

 private:
  Event<int> scored;
};

// A listener that stays connected for as long as it lives.
struct Fan {
  Fan(Hoop& hoop, std::vector<int>& heard)
      : connection(hoop.Scored().Connect([&heard](int points) { heard.push_back(points); })) {}
  ScopedConnection connection;
};

}  // namespace

TEST(EventTest, OrderTwiceSubscribedAndEmpty) {
  Hoop hoop;
  hoop.Score(1);  // no subscribers: nothing happens
  std::vector<int> got;
  auto h = [&](int v) { got.push_back(v); };
  hoop.Scored().Subscribe(h);
  hoop.Scored().Subscribe([&](int v) { got.push_back(v * 10); });
  hoop.Scored().Subscribe(h);
  hoop.Score(2);
  EXPECT_EQ(got, (std::vector<int>{2, 20, 2}));
}

TEST(EventTest, ReentrantSubscribeAndUnsubscribe) {
  Event<> e;
  Sink<> sink(e);
  std::vector<char> got;
  SubscriptionId second = 0;
  sink.Subscribe([&] {
    got.push_back('a');
    sink.Unsubscribe(second);                     // removed during the raise: not called again
    sink.Subscribe([&] { got.push_back('n'); });  // added during the raise: waits for the next one
  });
  second = sink.Subscribe([&] { got.push_back('b'); });
  e.Invoke();
  EXPECT_EQ(got, (std::vector<char>{'a'}));
  got.clear();
  e.Invoke();
  EXPECT_EQ(got, (std::vector<char>{'a', 'n'}));
}

TEST(EventTest, ListenerDestroyedBeforeARaiseIsNotCalled) {
  Hoop hoop;
  std::vector<int> heard;
  auto fan = std::make_unique<Fan>(hoop, heard);
  hoop.Score(2);
  fan.reset();
  hoop.Score(3);
  EXPECT_EQ(heard, (std::vector<int>{2}));
  EXPECT_EQ(hoop.Listeners(), 0u);
}

TEST(EventTest, ConnectionResetDuringARaiseStopsItsHandler) {
  Hoop hoop;
  std::vector<int> heard;
  ScopedConnection later;
  ScopedConnection first = hoop.Scored().Connect([&](int) { later.Reset(); });
  later = hoop.Scored().Connect([&](int points) { heard.push_back(points); });
  hoop.Score(2);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(hoop.Listeners(), 1u);
}

TEST(EventTest, ConnectionAndSinkOutlivingThePublisherAreHarmless) {
  std::vector<int> heard;
  auto hoop = std::make_unique<Hoop>();
  Sink<int> sink = hoop->Scored();
  Fan fan(*hoop, heard);
  ScopedConnection connection = sink.Connect([&](int points) { heard.push_back(points); });
  hoop->Score(2);
  hoop.reset();
  EXPECT_FALSE(fan.connection.IsConnected());
  connection.Reset();  // must not touch the freed event
  EXPECT_EQ(sink.Subscribe([](int) {}), 0u);
  EXPECT_FALSE(sink.Connect([](int) {}).IsConnected());
  sink.Unsubscribe(1);
  EXPECT_EQ(heard, (std::vector<int>{2, 2}));
}  // fan's connection goes last, after its publisher

TEST(EventTest, MovingAConnectionKeepsOneSubscription) {
  Hoop hoop;
  std::vector<int> heard;
  ScopedConnection a = hoop.Scored().Connect([&](int points) { heard.push_back(points); });
  ScopedConnection b(std::move(a));
  EXPECT_EQ(hoop.Listeners(), 1u);
  ScopedConnection c = hoop.Scored().Connect([&](int points) { heard.push_back(points * 10); });
  c = std::move(b);  // c's own subscription goes, b's moves in
  EXPECT_EQ(hoop.Listeners(), 1u);
  a.Reset();  // moved from: holds nothing, removes nothing
  b.Reset();
  hoop.Score(2);
  EXPECT_EQ(heard, (std::vector<int>{2}));
  c.Reset();
  EXPECT_EQ(hoop.Listeners(), 0u);
}

TEST(EventTest, CopiesOfEventsAndConnectionsJoinNothing) {
  // Instantiate copies components; the copy must not raise to, or hold, the original's listeners.
  Hoop original;
  std::vector<int> heard;
  Fan fan(original, heard);
  Hoop copy = original;
  copy.Score(1);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(copy.Listeners(), 0u);
  {
    const ScopedConnection copied = fan.connection;
    EXPECT_FALSE(copied.IsConnected());
  }
  original.Score(2);
  EXPECT_EQ(heard, (std::vector<int>{2}));
}

TEST(RandomTest, SeededSequencesRepeatAndRangesHonourTheirEnds) {
  Random a(7), b(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
  Random r(3);
  bool sawTop = false;
  for (int i = 0; i < 20000; ++i) {
    int v = r.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);  // integer top excluded
    sawTop |= v == 2;
    float f = r.Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_TRUE(sawTop);
  EXPECT_EQ(r.Range(5, 5), 5);
}
