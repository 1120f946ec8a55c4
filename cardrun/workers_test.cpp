// Threads sharing out numbered pieces of work.
#include "cardrun/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace cardrun {
namespace {

TEST(Workers, RunsEveryPieceOnceForAnyNumberOfThreads) {
  for (int threads : {1, 2, 8}) {
    Workers workers(threads);
    for (size_t n : {0, 1, 3, 100}) {
      std::vector<std::atomic<int>> runs(n);
      workers.ForEach(n, [&](size_t i) { ++runs[i]; });
      for (size_t i = 0; i < n; ++i) EXPECT_EQ(runs[i], 1) << threads << " threads, piece " << i;
    }
  }
}

TEST(Workers, OneThreadRunsThePiecesInOrderInTheCaller) {
  Workers workers(1);
  std::vector<size_t> order;
  const std::thread::id caller = std::this_thread::get_id();
  workers.ForEach(5, [&](size_t i) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    order.push_back(i);
  });
  EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4}));
}

// Cards sharing out their races: every race is run, and no more cards are under way at once than
// there are threads, however many races wait.
TEST(Workers, InnerPiecesNeverStartMoreOuterOnes) {
  constexpr int kThreads = 3;
  Workers workers(kThreads);
  std::atomic<int> cards_under_way{0}, most_under_way{0}, races_run{0};
  workers.ForEach(12, [&](size_t) {
    const int now = ++cards_under_way;
    for (int seen = most_under_way;
         now > seen && !most_under_way.compare_exchange_weak(seen, now);) {
    }
    workers.ForEach(11, [&](size_t) {
      ++races_run;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    });
    --cards_under_way;
  });
  EXPECT_EQ(races_run, 12 * 11);
  EXPECT_LE(most_under_way, kThreads);
  EXPECT_GE(most_under_way, 1);
}

TEST(Workers, TheLowestFailingPieceIsThrownAfterTheOthersAreDone) {
  for (int threads : {1, 4}) {
    Workers workers(threads);
    std::atomic<int> runs{0};
    try {
      workers.ForEach(20, [&](size_t i) {
        if (i == 7 || i == 13) throw std::runtime_error("piece " + std::to_string(i));
        ++runs;
      });
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& failure) {
      EXPECT_STREQ(failure.what(), "piece 7");
    }
    EXPECT_EQ(runs, 18);
    // The workers go on working afterwards.
    workers.ForEach(4, [&](size_t) { ++runs; });
  }
}

}  // namespace
}  // namespace cardrun
