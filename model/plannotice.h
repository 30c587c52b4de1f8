// The "plan loaded" notice: the plan file tells it after a plan was read and made the
// program's plan, and views of the plan's lists (the selection lists, the windows) listen to
// it to refresh. A plain observer, so that the model needs no Qt.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace tessera {

class Plan;

class PlanNotice {
 public:
  using Handler = std::function<void(Plan&)>;
  using Token = int;

  // The token unsubscribes; it is never 0.
  Token Subscribe(Handler handler);
  // Unknown tokens are ignored; a handler may unsubscribe itself or others while notified.
  void Unsubscribe(Token token);
  // Calls the handlers in subscription order. Handlers added while notifying are called from
  // the next notice on.
  void Notify(Plan& plan);
  int Count() const;

 private:
  struct Entry {
    Token token;
    Handler handler;
  };
  bool isSubscribed(Token token) const;

  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  Token next_ = 0;
};

// The program's notice that a plan was loaded.
PlanNotice& PlanLoadedNotice();
inline void NotifyPlanLoaded(Plan& plan) { PlanLoadedNotice().Notify(plan); }

// Subscribes for its lifetime.
class PlanNoticeSubscription {
 public:
  PlanNoticeSubscription(PlanNotice& notice, PlanNotice::Handler handler)
      : notice_(notice), token_(notice.Subscribe(std::move(handler))) {}
  ~PlanNoticeSubscription() { notice_.Unsubscribe(token_); }
  PlanNoticeSubscription(const PlanNoticeSubscription&) = delete;
  PlanNoticeSubscription& operator=(const PlanNoticeSubscription&) = delete;

 private:
  PlanNotice& notice_;
  PlanNotice::Token token_;
};

}  // namespace tessera
