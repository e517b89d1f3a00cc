#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(EventTest, OrderTwiceSubscribedAndEmpty) {
  Event<int> e;
  e.Invoke(1);  // no subscribers: nothing happens
  std::vector<int> got;
  auto h = [&](int v) { got.push_back(v); };
  e.Subscribe(h);
  e.Subscribe([&](int v) { got.push_back(v * 10); });
  e.Subscribe(h);
  e.Invoke(2);
  EXPECT_EQ(got, (std::vector<int>{2, 20, 2}));
}

TEST(EventTest, ReentrantSubscribeAndUnsubscribe) {
  Event<> e;
  std::vector<char> got;
  SubscriptionId second = 0;
  e.Subscribe([&] {
    got.push_back('a');
    e.Unsubscribe(second);                     // removed during the raise: not called again
    e.Subscribe([&] { got.push_back('n'); });  // added during the raise: waits for the next one
  });
  second = e.Subscribe([&] { got.push_back('b'); });
  e.Invoke();
  EXPECT_EQ(got, (std::vector<char>{'a'}));
  got.clear();
  e.Invoke();
  EXPECT_EQ(got, (std::vector<char>{'a', 'n'}));
}

TEST(EventTest, ScopedSubscriptionLeavesWithItsOwner) {
  Event<> e;
  int calls = 0;
  {
    ScopedSubscription<> s(e, [&] { ++calls; });
    e.Invoke();
  }
  e.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(e.SubscriberCount(), 0u);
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
