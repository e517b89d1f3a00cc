/*
 * Checks that the desktop cloud service answers its dependency check on another thread and that
 * deep links arriving before there is a listener are kept, up to a limit, for the first one. Each
 * test has a service of its own, so no held link passes from one to the next.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/DesktopCloudServices.h"

namespace {

TEST(DesktopCloudServicesTest, CheckSucceedsOnAWorkerThread) {
  engine::DesktopCloudServices cloud;
  std::atomic<int> status = -100;
  std::thread::id where;
  std::atomic<bool> done = false;
  cloud.CheckAndFixDependenciesAsync([&](int s) {
    where = std::this_thread::get_id();
    status = s;
    done = true;
  });
  // The callback writes to locals by reference, and where is not atomic, so the wait has to come
  // before they are read.
  cloud.WaitForChecks();
  ASSERT_TRUE(done);
  EXPECT_EQ(status, engine::CloudServices::DEPENDENCIES_AVAILABLE);
  EXPECT_NE(where, std::this_thread::get_id());
  EXPECT_EQ(cloud.GetDefaultApp().name, engine::DesktopCloudServices::DEFAULT_APP_NAME);
}

TEST(DesktopCloudServicesTest, LinksBeforeAnyListenerWaitForTheFirstSubscriber) {
  engine::DesktopCloudServices cloud;
  cloud.DeliverDeepLink("rimrivals://early/1");
  cloud.DeliverDeepLink("rimrivals://early/2");
  std::vector<std::string> first, second;
  // Subscribing hands over both held links, oldest first, which leaves none for the second
  // subscriber.
  cloud.SubscribeDeepLinks([&](const std::string& url) { first.push_back(url); });
  const auto id = cloud.SubscribeDeepLinks([&](const std::string& url) { second.push_back(url); });
  cloud.DeliverDeepLink("rimrivals://late");
  cloud.UnsubscribeDeepLinks(id);
  cloud.DeliverDeepLink("rimrivals://after");

  EXPECT_EQ(first, (std::vector<std::string>{"rimrivals://early/1", "rimrivals://early/2", "rimrivals://late",
                                             "rimrivals://after"}));
  EXPECT_EQ(second, (std::vector<std::string>{"rimrivals://late"})) << "held links go to one listener only";
}

TEST(DesktopCloudServicesTest, HeldLinksAreBounded) {
  engine::DesktopCloudServices cloud;
  // Five links too many; the test counts what survives, not which ones are dropped.
  for (size_t i = 0; i < engine::DesktopCloudServices::MAX_PENDING_LINKS + 5; ++i) cloud.DeliverDeepLink("x");
  size_t received = 0;
  cloud.SubscribeDeepLinks([&](const std::string&) { ++received; });
  EXPECT_EQ(received, engine::DesktopCloudServices::MAX_PENDING_LINKS);
}

}  // namespace
