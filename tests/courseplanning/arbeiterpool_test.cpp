// The automatic's threads: every one runs each job once, a failure reaches the caller, and the
// pool serves one job after another.
#include "courseplanning/arbeiterpool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace tessera {

TEST(Arbeiterpool, EveryThreadRunsEachJobOnceAndFailuresReachTheCaller) {
  Arbeiterpool pool(3);
  ASSERT_EQ(pool.Arbeiter(), 3u);
  for (int round = 0; round < 3; ++round) {
    std::atomic<int> mask{0};
    pool.Starte([&](size_t nummer) { mask |= 1 << nummer; });
    pool.Beende();
    EXPECT_EQ(mask.load(), 0b111) << "round " << round;
  }
  pool.Starte([](size_t nummer) {
    if (nummer == 1) throw std::runtime_error("kaputt");
  });
  EXPECT_TRUE(pool.Warte(-1));
  EXPECT_THROW(pool.Beende(), std::runtime_error);
  // The failure is passed on once; the next job starts clean.
  std::atomic<int> runs{0};
  pool.Starte([&](size_t) { ++runs; });
  EXPECT_NO_THROW(pool.Beende());
  EXPECT_EQ(runs.load(), 3);
}

}  // namespace tessera
