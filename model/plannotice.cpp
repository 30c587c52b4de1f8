/*
 * Keeps the handlers in a list guarded by a mutex and calls them from a copy of it, so that the
 * list may change during a round.
 */
#include "model/plannotice.h"

#include <algorithm>

namespace tessera {

PlanNotice::Token PlanNotice::Subscribe(Handler handler) {
  std::lock_guard lock(mutex_);
  // Counting up before use makes the first token 1.
  entries_.push_back({++next_, std::move(handler)});
  return next_;
}

void PlanNotice::Unsubscribe(Token token) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
}

bool PlanNotice::isSubscribed(Token token) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [token](const Entry& e) { return e.token == token; });
}

void PlanNotice::Notify(Plan& plan) {
  std::vector<Entry> round;
  {
    std::lock_guard lock(mutex_);
    round = entries_;
  }
  // The handlers run without the lock, so that they may subscribe and unsubscribe.
  for (Entry& e : round) {
    // An earlier handler may have unsubscribed this one since the copy was made.
    if (isSubscribed(e.token)) e.handler(plan);
  }
}

int PlanNotice::Count() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(entries_.size());
}

PlanNotice& PlanLoadedNotice() {
  // Created on the first call.
  static PlanNotice notice;
  return notice;
}

}  // namespace tessera
