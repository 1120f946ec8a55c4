// Threads sharing out numbered pieces of work (see workers.h).
#include "cardrun/workers.h"

#include <algorithm>
#include <exception>
#include <system_error>

namespace cardrun {
namespace {

// How many ForEach calls the running piece of this thread is inside.
thread_local int depth_of_thread = 0;

}  // namespace

// One ForEach call's progress, held on its caller's stack and changed only under mutex_ once
// shared. The caller stays until finished equals size, which keeps the pointers in open_ valid.
struct Workers::Batch {
  const Work* work;
  size_t size;
  int depth;  // of the thread that opened it
  size_t next = 0;
  size_t finished = 0;
  std::exception_ptr failure;  // of the lowest-numbered piece that failed
  size_t failed_piece = 0;
};

// The thread calling ForEach works too, so one fewer is started.
Workers::Workers(int threads) : threads_(std::max(threads, 1)) {
  if (threads_ == 1) return;
  try {
    for (int t = 1; t < threads_; ++t) started_.emplace_back([this] { Serve(); });
  } catch (const std::system_error&) {
    // Fewer threads than asked for: the work is shared among those there are.
  }
}

Workers::~Workers() {
  if (threads_ == 1) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so a thread about to wait cannot miss the wake-up.
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : started_) thread.join();
}

bool Workers::Claim(Batch& batch, size_t& index) {
  if (batch.next == batch.size) return false;
  index = batch.next++;
  return true;
}

// Needs mutex_ held. Prefers the deepest batch, whose caller is itself inside a piece others wait
// for.
Workers::Batch* Workers::ClaimOpen(int depth, size_t& index) {
  Batch* deepest = nullptr;
  for (Batch* batch : open_) {
    if (batch->depth >= depth && (deepest == nullptr || batch->depth > deepest->depth)) {
      deepest = batch;
    }
  }
  if (deepest == nullptr) return nullptr;
  // Cannot fail: a batch leaves open_ as its last piece is claimed.
  Claim(*deepest, index);
  if (deepest->next == deepest->size) std::erase(open_, deepest);
  return deepest;
}

// Entered and left with the lock held; only the work runs without it.
void Workers::Run(Batch& batch, size_t index, std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  const int depth = depth_of_thread;
  depth_of_thread = batch.depth + 1;
  std::exception_ptr failure;
  try {
    (*batch.work)(index);
  } catch (...) {
    failure = std::current_exception();
  }
  depth_of_thread = depth;
  lock.lock();
  // If piece 5 fails before piece 2, the failure of 2 still replaces it, whatever the timing.
  if (failure && (!batch.failure || index < batch.failed_piece)) {
    batch.failure = failure;
    batch.failed_piece = index;
  }
  if (++batch.finished == batch.size) changed_.notify_all();
}

void Workers::Serve() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    size_t index;
    if (Batch* batch = ClaimOpen(0, index)) {
      Run(*batch, index, lock);
      continue;
    }
    // Reached only when no open piece is left to claim.
    if (stopping_) return;
    changed_.wait(lock);
  }
}

void Workers::ForEach(size_t n, const Work& work) {
  if (n == 0) return;
  if (threads_ == 1) {
    std::exception_ptr failure;
    for (size_t i = 0; i < n; ++i) {
      try {
        work(i);
      } catch (...) {
        // Later pieces still run after a failure, as they do with several threads.
        if (!failure) failure = std::current_exception();
      }
    }
    if (failure) std::rethrow_exception(failure);
    return;
  }
  Batch batch{&work, n, depth_of_thread, 0, 0, nullptr, 0};
  std::unique_lock<std::mutex> lock(mutex_);
  // A single piece is not offered to others; the caller runs it.
  if (n > 1) {
    open_.push_back(&batch);
    changed_.notify_all();
  }
  for (;;) {
    size_t index;
    if (Claim(batch, index)) {
      if (batch.next == batch.size) std::erase(open_, &batch);
      Run(batch, index, lock);
    } else if (batch.finished == batch.size) {
      break;
    } else if (Batch* other = ClaimOpen(batch.depth, index)) {
      // Helps while its own last pieces run elsewhere, but only at its depth or deeper: a caller
      // at depth 1 never picks up a piece of a depth 0 batch.
      Run(*other, index, lock);
    } else {
      changed_.wait(lock);
    }
  }
  if (batch.failure) std::rethrow_exception(batch.failure);
}

}  // namespace cardrun
