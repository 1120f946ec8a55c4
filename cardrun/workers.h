// A fixed number of threads sharing out numbered pieces of work. ForEach(n, work) runs work(0) to
// work(n - 1) on whichever threads are free, the calling thread among them, and returns once every
// piece has returned. A piece may call ForEach itself (a card shares out its races): a thread that
// waits for its inner pieces helps with inner pieces only and never starts another outer one, so
// no more outer pieces are under way than there are threads. When pieces throw, ForEach throws
// again the exception of the lowest-numbered one, once the others are done. With one thread
// everything runs in the caller, in order.
#ifndef CARDRUN_WORKERS_H_
#define CARDRUN_WORKERS_H_

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace cardrun {

class Workers {
 public:
  using Work = std::function<void(size_t)>;

  // `threads` of at least 1; the threads beyond the caller's are started here.
  explicit Workers(int threads);
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  void ForEach(size_t n, const Work& work);
  int threads() const { return threads_; }

 private:
  struct Batch;

  // A piece of `batch` not yet claimed, claimed; false when there is none. Holds mutex_.
  static bool Claim(Batch& batch, size_t& index);
  // A piece of the deepest open batch opened at `depth` or deeper, claimed. Holds mutex_.
  Batch* ClaimOpen(int depth, size_t& index);
  void Run(Batch& batch, size_t index, std::unique_lock<std::mutex>& lock);
  void Serve();

  const int threads_;
  std::mutex mutex_;
  std::condition_variable changed_;  // a batch opened, or a piece finished, or stopping
  std::vector<Batch*> open_;         // batches with pieces not yet claimed
  bool stopping_ = false;
  std::vector<std::thread> started_;
};

}  // namespace cardrun

#endif  // CARDRUN_WORKERS_H_
