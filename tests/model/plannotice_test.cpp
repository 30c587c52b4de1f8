/*
 * Checks a list of callbacks that is told about a plan: who is called, in what order, and what
 * happens when the list changes during a round. The first two tests build their own list. The last
 * one uses the list returned by PlanLoadedNotice(), so it has to leave that as it found it.
 */
#include "model/plannotice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/plan.h"

namespace tessera {

TEST(PlanNotice, HandlersHearTheLoadedPlanInOrderUntilUnsubscribed) {
  PlanNotice notice;
  Plan plan;
  std::vector<std::string> heard;
  auto a = notice.Subscribe([&](Plan& p) { heard.push_back(&p == &plan ? "a" : "a?"); });
  auto b = notice.Subscribe([&](Plan&) { heard.push_back("b"); });
  EXPECT_NE(a, 0);
  EXPECT_NE(a, b);
  notice.Notify(plan);
  notice.Unsubscribe(a);
  notice.Unsubscribe(12345);  // unknown: ignored
  notice.Notify(plan);
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "b"}));
  EXPECT_EQ(notice.Count(), 1);
}

TEST(PlanNotice, HandlerMayUnsubscribeOthersAndSubscribeWhileNotified) {
  PlanNotice notice;
  Plan plan;
  std::vector<std::string> heard;
  // Declared ahead of both handlers, because the first captures it by reference before the second
  // has been subscribed.
  PlanNotice::Token second = 0;
  notice.Subscribe([&](Plan&) {
    heard.push_back("first");
    notice.Unsubscribe(second);
    notice.Subscribe([&](Plan&) { heard.push_back("late"); });
  });
  second = notice.Subscribe([&](Plan&) { heard.push_back("second"); });
  notice.Notify(plan);
  // The one taken out is not called any more in the same round; the new one from the next.
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
  heard.clear();
  notice.Notify(plan);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "late"}));
}

TEST(PlanNotice, SubscriptionEndsWithItsScope) {
  Plan plan;
  int calls = 0;
  // The count is compared with its starting value, not with 0, because this list outlives the
  // test.
  const int before = PlanLoadedNotice().Count();
  {
    PlanNoticeSubscription sub(PlanLoadedNotice(), [&](Plan&) { ++calls; });
    NotifyPlanLoaded(plan);
  }
  NotifyPlanLoaded(plan);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(PlanLoadedNotice().Count(), before);
}

}  // namespace tessera
