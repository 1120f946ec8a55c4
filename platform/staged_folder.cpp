// A folder put in place whole (see staged_folder.h): the names beside it, the order of the steps
// and the messages, the same on every system; what each step asks of the system is FileSystem's
// (file_system.h).
#include "platform/staged_folder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/program.h"
#include "platform/system_files.h"

namespace platform {
namespace {

std::string Beside(const std::string& dir, const std::string& name) {
  return TextOf(PathOf(dir) / PathOf(name));
}
std::string LockName(const std::string& name) { return "." + name + ".lock"; }
std::string StagingName(const std::string& name, const std::string& token) {
  return "." + name + ".staging-" + token;
}
std::string AsideName(const std::string& name, const std::string& token) {
  return "." + name + ".aside-" + token;
}

// A text of letters a-f, digits and '-' that no other process or call has used: the process's
// id first, so that a run's names can be told from another's.
// At most kLongestToken characters: three numbers of 32 bits (a process's id is one).
std::string UniqueToken() {
  static std::atomic<uint32_t> calls{0};
  static const uint32_t seed = std::random_device{}();
  char token[48];
  std::snprintf(token, sizeof token, "%x-%x-%x", static_cast<uint32_t>(ProcessId()),
                static_cast<unsigned>(seed), static_cast<unsigned>(calls.fetch_add(1)));
  return token;
}

// Whether `entry` is `.NAME.<kind>-TOKEN`, a token as UniqueToken makes them.
bool IsLeftover(std::string_view entry, const std::string& name, std::string_view kind) {
  const std::string head = "." + name + "." + std::string(kind) + "-";
  if (entry.size() <= head.size() || entry.substr(0, head.size()) != head) return false;
  const std::string_view token = entry.substr(head.size());
  return std::all_of(token.begin(), token.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-';
  });
}

Status MakeDir(FileSystem& files, const std::string& dir) {
  if (Status made = files.MakeFolders(dir); !made.ok()) {
    return Failure::Folder(dir, "the folder cannot be made: " + made.failure().what);
  }
  return {};
}

// While it lives, tells `tell` the place once a second has passed, unless it is gone by then.
class WaitTold {
 public:
  WaitTold(const std::function<void(const std::string&)>& tell, const std::string& place) {
    if (!tell) return;
    watch_ = std::thread([this, tell, place] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!ended_.wait_for(lock, std::chrono::seconds(1), [this] { return over_; })) tell(place);
    });
  }
  ~WaitTold() {
    if (!watch_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      over_ = true;
    }
    ended_.notify_all();
    watch_.join();
  }
  WaitTold(const WaitTold&) = delete;
  WaitTold& operator=(const WaitTold&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool over_ = false;
  std::thread watch_;
};

// Waits for the lock of the place DIR/NAME; a wait of a second is told to the run's `waiting`.
Result<std::unique_ptr<Hold>> LockPlace(FileSystem& files, const std::string& dir,
                                        const std::string& name, const StagingRun* run) {
  const std::string path = Beside(dir, LockName(name));
  Result<std::unique_ptr<Hold>> lock = files.TryLock(path);
  if (lock.ok() && !*lock) {
    // Another run holds it: a watch is started only now, so that no lock taken at once costs one.
    const WaitTold told(run != nullptr ? run->waiting() : nullptr, Beside(dir, name));
    lock = files.WaitForLock(path);
  }
  if (lock.ok()) return lock;
  const Failure& failure = lock.failure();
  if (failure.kind == Failure::Kind::kCannotOpen) {
    return Failure::Folder(path, "the lock file cannot be opened: " + failure.what);
  }
  return Failure::Folder(path, "cannot be locked: " + failure.what);
}

// Why a folder cannot be put in place of what stands under its name; empty when it can.
std::string InTheWay(FileSystem& files, const std::string& final) {
  switch (files.KindOf(final)) {
    case EntryKind::kLink:
      return "a link of that name is there";
    case EntryKind::kOther:
      return "a file of that name is there";
    default:
      return "";
  }
}

// Puts the finished folder `staging` in place of the folder `final` where the two cannot be
// exchanged in one step: the previous folder moves to `aside`, the staging folder to `final`,
// and the previous folder is removed; when the second rename fails the previous folder is put
// back. A failure's `what` says why. Under the place's lock.
Status PublishByTwoRenames(FileSystem& files, const std::string& staging, const std::string& final,
                           const std::string& aside) {
  if (Status moved = files.Rename(final, aside); !moved.ok()) {
    if (const std::optional<std::string> held = files.FileHeldOpenIn(final)) {
      return Failure::Folder(final, *held + " is open in another program");
    }
    return moved;
  }
  if (Status renamed = files.Rename(staging, final); !renamed.ok()) {
    // Should this fail too, the folder stands aside, and the next run puts it back.
    (void)files.Rename(aside, final);
    return renamed;
  }
  // What stays is a dead aside folder, which the next run clears.
  (void)files.RemoveTree(aside);
  return {};
}

// Clears what killed runs left of NAME in DIR: an aside folder is put back when NAME is absent,
// else removed; a staging folder no live run holds is removed. Under the place's lock. What
// cannot be seen or removed now is left for the next run.
void ClearLeftovers(FileSystem& files, const std::string& dir, const std::string& name,
                    StagingRun* run) {
  const Result<std::vector<std::string>> entries =
      run != nullptr ? Result<std::vector<std::string>>(run->LeftoversOf(name))
                     : files.NamesIn(dir);
  if (!entries.ok()) return;
  std::vector<std::string> asides;
  for (const std::string& entry : *entries) {
    const std::string path = Beside(dir, entry);
    if (IsLeftover(entry, name, "staging")) {
      // A file's staging is written under the place's lock, so that one standing now is dead.
      if (files.KindOf(path) != EntryKind::kFolder || !files.IsHeld(path)) {
        (void)files.RemoveTree(path);
      }
    } else if (IsLeftover(entry, name, "aside")) {
      asides.push_back(path);
    }
  }
  // A folder stands aside only while its run holds the place's lock: any found now is dead.
  std::sort(asides.begin(), asides.end());
  const std::string final = Beside(dir, name);
  for (const std::string& aside : asides) {
    if (files.KindOf(final) == EntryKind::kAbsent && files.KindOf(aside) == EntryKind::kFolder &&
        files.Rename(aside, final).ok()) {
      continue;
    }
    (void)files.RemoveTree(aside);
  }
}

}  // namespace

StagingRun::StagingRun(FileSystem& files, std::string dir,
                       std::function<void(const std::string& place)> waiting)
    : files_(files), dir_(std::move(dir)), waiting_(std::move(waiting)) {}

StagingRun::~StagingRun() {
  if (look_.joinable()) look_.join();
}

void StagingRun::BeginLook() {
  if (look_.joinable() || looked_at_) return;
  look_ = std::thread([this] {
    const Result<std::vector<std::string>> entries = files_.NamesIn(dir_);
    if (!entries.ok()) return;
    for (const std::string& entry : *entries) {
      if (!entry.starts_with(".")) continue;
      for (const std::string_view kind : {"staging", "aside"}) {
        const size_t at = entry.rfind("." + std::string(kind) + "-");
        if (at == std::string::npos || at < 2) continue;
        const std::string of = entry.substr(1, at - 1);
        if (IsLeftover(entry, of, kind)) leftovers_[of].push_back(entry);
      }
    }
  });
}

std::vector<std::string> StagingRun::LeftoversOf(const std::string& name) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    BeginLook();
    if (!looked_at_) {
      look_.join();
      looked_at_ = true;
    }
  }
  const auto found = leftovers_.find(name);
  return found == leftovers_.end() ? std::vector<std::string>() : found->second;
}

void StagingRun::ClearLater(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  BeginLook();
  later_.push_back(name);
}

void StagingRun::Finish() {
  std::vector<std::string> names;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    names.swap(later_);
  }
  for (const std::string& name : names) {
    Result<std::unique_ptr<Hold>> lock = LockPlace(files_, dir_, name, this);
    if (lock.ok()) ClearLeftovers(files_, dir_, name, this);
  }
}

StagedFolder::StagedFolder(FileSystem& files, const std::string& dir, const std::string& name,
                           const std::string& what, StagingRun* run)
    : files_(&files), run_(run), dir_(dir), name_(name), what_(what), final_(Beside(dir, name)) {}

StagedFolder::StagedFolder(StagedFolder&& other) noexcept
    : files_(other.files_),
      run_(other.run_),
      dir_(std::move(other.dir_)),
      name_(std::move(other.name_)),
      what_(std::move(other.what_)),
      final_(std::move(other.final_)),
      staging_(std::move(other.staging_)),
      hold_(std::move(other.hold_)),
      owns_staging_(std::exchange(other.owns_staging_, false)) {}

StagedFolder& StagedFolder::operator=(StagedFolder&& other) noexcept {
  if (this != &other) {
    Abandon();
    files_ = other.files_;
    run_ = other.run_;
    dir_ = std::move(other.dir_);
    name_ = std::move(other.name_);
    what_ = std::move(other.what_);
    final_ = std::move(other.final_);
    staging_ = std::move(other.staging_);
    hold_ = std::move(other.hold_);
    owns_staging_ = std::exchange(other.owns_staging_, false);
  }
  return *this;
}

StagedFolder::~StagedFolder() { Abandon(); }

void StagedFolder::Abandon() {
  if (!owns_staging_) return;
  owns_staging_ = false;
  // Let go first: on some systems a held folder cannot be removed. What cannot be removed now
  // is a dead staging folder, which the next run clears.
  hold_.reset();
  (void)files_->RemoveTree(staging_);
}

Result<StagedFolder> StagedFolder::Stage(FileSystem& files, const std::string& dir,
                                         const std::string& name, const std::string& what,
                                         StagingRun* run) {
  StagedFolder folder(files, dir, name, what, run);
  // Looked at first, so that no work is done for a folder that cannot be put in place.
  if (const std::string why = InTheWay(files, folder.final_); !why.empty()) {
    return Failure::Folder(folder.final_, what + " cannot be made: " + why);
  }
  if (Status made = MakeDir(files, dir); !made.ok()) return std::move(made).failure();
  // Every run makes the place's lock file before it leaves anything of NAME, and none removes
  // it: where a run finds none, no run left anything to clear, and DIR need not be looked at.
  const bool staged_before =
      run == nullptr || files.KindOf(Beside(dir, LockName(name))) != EntryKind::kAbsent;
  Result<std::unique_ptr<Hold>> lock = LockPlace(files, dir, name, run);
  if (!lock.ok()) return std::move(lock).failure();
  if (run == nullptr || (staged_before && files.KindOf(folder.final_) == EntryKind::kAbsent)) {
    // A killed run may have left the previous folder aside: it is put back first.
    ClearLeftovers(files, dir, name, run);
  } else if (staged_before) {
    // What a killed run left beside a folder that stands can wait for the end of the run.
    run->ClearLater(name);
  }
  // Made and held under the place's lock, so that no other run's clearing sees it unheld.
  for (;;) {
    folder.staging_ = Beside(dir, StagingName(name, UniqueToken()));
    const Result<bool> made = files.MakeFolder(folder.staging_);
    if (!made.ok()) {
      return Failure::Folder(folder.staging_, "the folder cannot be made: " + made.failure().what);
    }
    if (*made) break;  // else the name was taken: another token
  }
  folder.owns_staging_ = true;
  Result<std::unique_ptr<Hold>> hold = files.HoldFolder(folder.staging_);
  if (!hold.ok()) {
    folder.Abandon();  // still under the place's lock
    return Failure::Folder(folder.staging_, "the folder cannot be held: " + hold.failure().what);
  }
  folder.hold_ = std::move(*hold);
  return folder;
}

Status StagedFolder::Publish() {
  Result<std::unique_ptr<Hold>> lock = LockPlace(*files_, dir_, name_, run_);
  if (!lock.ok()) return std::move(lock).failure();
  // The place's lock keeps every other run's clearing away from here on; a folder cannot move
  // while this run holds it on some systems.
  hold_.reset();
  if (const std::string why = InTheWay(*files_, final_); !why.empty()) {
    return Failure::Folder(final_, what_ + " cannot be made: " + why);
  }
  Status put;
  if (files_->KindOf(final_) == EntryKind::kAbsent) {
    put = files_->Rename(staging_, final_);
  } else if (Result<bool> exchanged = files_->ExchangeFolders(staging_, final_); !exchanged.ok()) {
    put = std::move(exchanged).failure();
  } else if (*exchanged) {
    owns_staging_ = false;
    // The previous folder, now under the staging name; what stays of it the next run clears.
    (void)files_->RemoveTree(staging_);
    return {};
  } else {
    put = PublishByTwoRenames(*files_, staging_, final_,
                              Beside(dir_, AsideName(name_, UniqueToken())));
  }
  if (!put.ok()) {
    return Failure::Folder(final_, what_ + " cannot be put in place: " + put.failure().what +
                                       "; the previous one is kept");
  }
  owns_staging_ = false;
  return {};
}

Status ReplaceFileWhole(FileSystem& files, const std::string& dir, const std::string& name,
                        const std::function<std::string()>& bytes, StagingRun* run) {
  if (Status made = MakeDir(files, dir); !made.ok()) return made;
  Result<std::unique_ptr<Hold>> lock = LockPlace(files, dir, name, run);
  if (!lock.ok()) return std::move(lock).failure();
  ClearLeftovers(files, dir, name, run);
  const std::string final = Beside(dir, name);
  if (files.KindOf(final) == EntryKind::kFolder) {
    return Failure::Folder(final, "cannot be written: a folder of that name is there");
  }
  const std::string staging = Beside(dir, StagingName(name, UniqueToken()));
  Status written = WriteNewFile(files, staging, bytes());
  if (written.ok()) written = files.RenameOver(staging, final);
  if (!written.ok()) {
    (void)files.RemoveTree(staging);  // what stays the next run clears
    return Failure::Folder(
        final, "cannot be written: " + written.failure().what + "; the previous file is kept");
  }
  return {};
}

}  // namespace platform
