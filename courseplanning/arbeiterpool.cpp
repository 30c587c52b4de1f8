/*
 * Hands one job at a time to a fixed set of threads, using a round counter and a count of threads
 * still running, both guarded by one mutex. Starte raises the round and wakes the threads; arbeite
 * runs the job and counts down; Warte and Beende sleep until the count is zero. An exception from
 * a job is kept until Beende, and the next Starte discards it.
 */
#include "courseplanning/arbeiterpool.h"

#include <chrono>
#include <utility>

namespace tessera {

Arbeiterpool::Arbeiterpool(size_t arbeiter) {
  threads_.reserve(arbeiter);
  for (size_t i = 0; i < arbeiter; ++i) threads_.emplace_back([this, i] { arbeite(i); });
}

Arbeiterpool::~Arbeiterpool() {
  {
    std::unique_lock lock(mutex_);
    // A thread tests ende_ before the round, so without this wait one that had not yet taken up
    // the last job would leave without running it.
    fertig_.wait(lock, [&] { return laufend_ == 0; });
    ende_ = true;
  }
  start_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void Arbeiterpool::Starte(std::function<void(size_t)> job) {
  {
    std::unique_lock lock(mutex_);
    fertig_.wait(lock, [&] { return laufend_ == 0; });
    job_ = std::move(job);
    fehler_ = nullptr;
    laufend_ = threads_.size();
    ++runde_;
  }
  start_.notify_all();
}

bool Arbeiterpool::Warte(int millisekunden) {
  std::unique_lock lock(mutex_);
  if (millisekunden < 0) {
    fertig_.wait(lock, [&] { return laufend_ == 0; });
    return true;
  }
  return fertig_.wait_for(lock, std::chrono::milliseconds(millisekunden),
                          [&] { return laufend_ == 0; });
}

void Arbeiterpool::Beende() {
  std::unique_lock lock(mutex_);
  fertig_.wait(lock, [&] { return laufend_ == 0; });
  if (std::exception_ptr e = std::exchange(fehler_, nullptr)) std::rethrow_exception(e);
}

void Arbeiterpool::arbeite(size_t nummer) {
  unsigned gesehen = 0;
  for (;;) {
    std::function<void(size_t)>* job = nullptr;
    {
      std::unique_lock lock(mutex_);
      start_.wait(lock, [&] { return ende_ || runde_ != gesehen; });
      if (ende_) return;
      gesehen = runde_;
      // The pointer stays valid without the lock because Starte replaces job_ only once laufend_
      // is zero.
      job = &job_;
    }
    std::exception_ptr fehler;
    try {
      (*job)(nummer);
    } catch (...) {
      fehler = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      if (fehler && !fehler_) fehler_ = fehler;
      if (--laufend_ == 0) fertig_.notify_all();
    }
  }
}

}  // namespace tessera
