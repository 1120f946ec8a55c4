// The file system in memory (see memory_file_system.h): a tree of nodes, each held by its folder
// and by the files and holds open on it, so that an open file follows its node when a name moves,
// as a descriptor does; the rules, the faults and the other processes of the header.
#include "platform/memory_file_system.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <utility>

#include "platform/system_files.h"

namespace platform {
namespace {

// The texts Linux's C library gives for the errors the rules make.
constexpr char kNoEntry[] = "No such file or directory";
constexpr char kExists[] = "File exists";
constexpr char kNotAFolder[] = "Not a directory";
constexpr char kIsAFolder[] = "Is a directory";
constexpr char kTooManyLinks[] = "Too many levels of symbolic links";
constexpr char kBusy[] = "Device or resource busy";
constexpr char kInvalid[] = "Invalid argument";
constexpr char kNoSpace[] = "No space left on device";
constexpr char kWouldBlock[] = "Resource temporarily unavailable";
constexpr char kDeadlock[] = "Resource deadlock avoided";
constexpr char kBadFile[] = "Bad file descriptor";
// Said of every call of a process that has ended; a real one would not have made the call.
constexpr char kEnded[] = "the process has ended";
// The phrase of the real file systems for a link where a file is opened.
constexpr char kLinkThere[] = "a link stands there";

constexpr uint64_t kElsewhere = UINT64_MAX;  // the holder that is another process
constexpr int kMostLinks = 40;               // links followed in one path, as Linux allows

// A path's parts as the system splits it, without its root, "." and empty parts.
std::deque<std::string> PartsOf(const std::string& path) {
  std::deque<std::string> parts;
  for (const std::filesystem::path& part : PathOf(path)) {
    if (part.has_root_name() || part.has_root_directory()) continue;
    std::string text = TextOf(part);
    if (!text.empty() && text != ".") parts.push_back(std::move(text));
  }
  return parts;
}

std::string Joined(const std::string& folder, const std::string& name) {
  return TextOf(PathOf(folder) / PathOf(name));
}

}  // namespace

struct MemoryNode {
  enum class Type { kFolder, kFile, kLink };
  explicit MemoryNode(Type type, std::string bytes = "") : type(type), bytes(std::move(bytes)) {}

  Type type;
  std::string bytes;                                           // a file's bytes; a link's target
  std::map<std::string, std::shared_ptr<MemoryNode>> entries;  // a folder's, by name
  uint64_t holder = 0;          // the lock or hold on it: an id of holds_, kElsewhere, or 0
  int open_here = 0;            // this process's files open on it
  bool open_elsewhere = false;  // held open by another program
};

// Where a path leads.
struct MemoryFileSystem::Found {
  std::vector<std::shared_ptr<Node>> folders;  // from the top to the folder of the last part
  std::string name;                            // the last part; empty for a folder reached
                                               // without one (the top, or by "..")
  std::shared_ptr<Node> node;                  // what stands there; null when nothing does
  std::string error;                           // why the way there failed; empty when it did not
  Node& folder() const { return *folders.back(); }
  bool Through(const Node& node) const {
    return std::any_of(
        folders.begin(), folders.end(),
        [&node](const std::shared_ptr<Node>& on_the_way) { return on_the_way.get() == &node; });
  }
};

struct MemoryFileSystem::Fault {
  Change change;
  int nth;
  std::string why;
  int seen = 0;
  bool fired = false;
};

class MemoryFileSystem::File final : public WritableFile {
 public:
  File(MemoryFileSystem& files, std::shared_ptr<Node> node, std::string path, uint64_t id)
      : files_(files), node_(std::move(node)), path_(std::move(path)), id_(id) {}
  ~File() override {
    std::lock_guard<std::mutex> lock(files_.mutex_);
    (void)files_.Close(*this, false);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  Status Append(std::string_view bytes) override {
    std::lock_guard<std::mutex> lock(files_.mutex_);
    return files_.Append(*this, bytes);
  }
  Status Close() override {
    std::lock_guard<std::mutex> lock(files_.mutex_);
    return files_.Close(*this, true);
  }

 private:
  friend class MemoryFileSystem;
  MemoryFileSystem& files_;
  std::shared_ptr<Node> node_;
  const std::string path_;
  const uint64_t id_;
  bool open_ = true;
  std::optional<Failure> failure_;  // the first, which sticks
};

class MemoryFileSystem::Held final : public Hold {
 public:
  Held(MemoryFileSystem& files, uint64_t id) : files_(files), id_(id) {}
  ~Held() override {
    std::lock_guard<std::mutex> lock(files_.mutex_);
    files_.Release(id_);
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

 private:
  MemoryFileSystem& files_;
  const uint64_t id_;
};

MemoryFileSystem::MemoryFileSystem() : top_(std::make_shared<Node>(Node::Type::kFolder)) {}

MemoryFileSystem::~MemoryFileSystem() = default;

MemoryFileSystem::Found MemoryFileSystem::Find(const std::string& path, bool follow_last) const {
  Found found;
  found.folders.push_back(top_);
  std::deque<std::string> parts = PartsOf(path);
  int links = 0;
  while (!parts.empty()) {
    std::string part = std::move(parts.front());
    parts.pop_front();
    if (part == "..") {
      if (found.folders.size() > 1) found.folders.pop_back();
      continue;
    }
    const Node& folder = found.folder();
    const auto entry = folder.entries.find(part);
    std::shared_ptr<Node> node = entry == folder.entries.end() ? nullptr : entry->second;
    const bool last = parts.empty();
    if (node && node->type == Node::Type::kLink && (!last || follow_last)) {
      if (++links > kMostLinks) {
        found.error = kTooManyLinks;
        return found;
      }
      if (PathOf(node->bytes).has_root_directory()) found.folders.resize(1);
      const std::deque<std::string> target = PartsOf(node->bytes);
      parts.insert(parts.begin(), target.begin(), target.end());
      continue;
    }
    if (last) {
      found.name = std::move(part);
      found.node = std::move(node);
      return found;
    }
    if (!node) {
      found.error = kNoEntry;
      return found;
    }
    if (node->type != Node::Type::kFolder) {
      found.error = kNotAFolder;
      return found;
    }
    found.folders.push_back(std::move(node));
  }
  // The path ends at a folder reached on the way.
  found.node = found.folders.back();
  return found;
}

std::optional<Failure> MemoryFileSystem::Begin(Change change, const std::string& path,
                                               Failure::Kind kind) {
  if (dead_) return Failure{kind, path, 0, kEnded};
  if (die_at_ && changes_ >= *die_at_) {
    Die();
    return Failure{kind, path, 0, kEnded};
  }
  ++changes_;
  std::optional<Failure> failed;
  for (Fault& fault : faults_) {
    if (fault.fired || (fault.change != Change::kAny && fault.change != change)) continue;
    if (++fault.seen == fault.nth) {
      fault.fired = true;
      if (!failed) failed = Failure{kind, path, 0, fault.why};
    }
  }
  return failed;
}

void MemoryFileSystem::Die() {
  dead_ = true;
  EndProcess();
}

void MemoryFileSystem::EndProcess() {
  for (const auto& [id, node] : holds_) {
    if (node->holder == id) node->holder = 0;
  }
  holds_.clear();
  for (const auto& [id, file] : files_) {
    file->open_ = false;
    --file->node_->open_here;
    if (!file->failure_)
      file->failure_ = FileSystemFailure(Failure::Kind::kCannotWrite, file->path_, kEnded);
  }
  files_.clear();
}

void MemoryFileSystem::Release(uint64_t hold) {
  const auto held = holds_.find(hold);
  if (held == holds_.end()) return;  // let go already, with its process
  if (held->second->holder == hold) held->second->holder = 0;
  holds_.erase(held);
}

Status MemoryFileSystem::Append(File& file, std::string_view bytes) {
  if (file.failure_) return *file.failure_;
  if (!file.open_) return FileSystemFailure(Failure::Kind::kCannotWrite, file.path_, kBadFile);
  if (std::optional<Failure> failed =
          Begin(Change::kWrite, file.path_, Failure::Kind::kCannotWrite)) {
    file.failure_ = failed;
    return *failed;
  }
  size_t fits = bytes.size();
  if (capacity_) {
    const size_t used = BytesInTree();
    fits = std::min(fits, used < *capacity_ ? *capacity_ - used : 0);
  }
  file.node_->bytes.append(bytes.substr(0, fits));
  if (fits < bytes.size()) {
    file.failure_ = FileSystemFailure(Failure::Kind::kCannotWrite, file.path_, kNoSpace);
    return *file.failure_;
  }
  return {};
}

Status MemoryFileSystem::Close(File& file, bool counted) {
  if (file.open_) {
    std::optional<Failure> failed;
    if (counted) failed = Begin(Change::kClose, file.path_, Failure::Kind::kCannotWrite);
    // Closed whatever happens, as a descriptor is.
    file.open_ = false;
    --file.node_->open_here;
    files_.erase(file.id_);
    if (failed && !file.failure_) file.failure_ = failed;
  }
  if (file.failure_) return *file.failure_;
  return {};
}

size_t MemoryFileSystem::BytesInTree() const {
  size_t bytes = 0;
  std::vector<const Node*> folders{top_.get()};
  while (!folders.empty()) {
    const Node* folder = folders.back();
    folders.pop_back();
    for (const auto& [name, entry] : folder->entries) {
      if (entry->type == Node::Type::kFile) bytes += entry->bytes.size();
      if (entry->type == Node::Type::kFolder) folders.push_back(entry.get());
    }
  }
  return bytes;
}

namespace {

using Node = MemoryNode;

// Whether `node`, or anything in it, is open, locked or held: what stops a folder above it from
// moving or going, as on Windows.
bool InUse(const Node& node) {
  if (node.open_here > 0 || node.open_elsewhere || node.holder != 0) return true;
  return std::any_of(node.entries.begin(), node.entries.end(),
                     [](const auto& entry) { return InUse(*entry.second); });
}

// Removes the entry `name` of `folder`, depth first, never through a link; false when something
// stayed, `error` holding the first reason.
bool RemoveEntry(Node& folder, const std::string& name, std::string& error) {
  const auto entry = folder.entries.find(name);
  if (entry == folder.entries.end()) return true;
  const std::shared_ptr<Node> node = entry->second;
  const auto failed = [&error](const char* why) {
    if (error.empty()) error = why;
    return false;
  };
  if (node->type == Node::Type::kFolder) {
    std::vector<std::string> inner;
    for (const auto& [inner_name, unused] : node->entries) inner.push_back(inner_name);
    bool removed = true;
    for (const std::string& inner_name : inner) {
      removed = RemoveEntry(*node, inner_name, error) && removed;
    }
    if (node->holder != 0) return failed(kBusy);
    if (!removed) return false;
  } else if (InUse(*node)) {
    return failed(kBusy);
  }
  folder.entries.erase(name);
  return true;
}

}  // namespace

EntryKind MemoryFileSystem::KindOf(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Found found = Find(path, false);
  if (!found.error.empty() || !found.node) return EntryKind::kAbsent;
  switch (found.node->type) {
    case Node::Type::kFolder:
      return EntryKind::kFolder;
    case Node::Type::kLink:
      return EntryKind::kLink;
    case Node::Type::kFile:
      break;
  }
  return EntryKind::kOther;
}

Result<std::vector<std::string>> MemoryFileSystem::NamesIn(const std::string& dir) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Found found = Find(dir, true);
  if (!found.error.empty()) return FileSystemFailure(Failure::Kind::kCannotOpen, dir, found.error);
  if (!found.node) return FileSystemFailure(Failure::Kind::kCannotOpen, dir, kNoEntry);
  if (found.node->type != Node::Type::kFolder)
    return FileSystemFailure(Failure::Kind::kCannotOpen, dir, kNotAFolder);
  std::vector<std::string> names;
  for (const auto& [name, entry] : found.node->entries) names.push_back(name);
  return names;
}

Result<std::string> MemoryFileSystem::ReadFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Found found = Find(path, false);
  if (!found.error.empty()) return FileSystemFailure(Failure::Kind::kCannotOpen, path, found.error);
  if (!found.node) return FileSystemFailure(Failure::Kind::kCannotOpen, path, kNoEntry);
  if (found.node->type == Node::Type::kLink)
    return FileSystemFailure(Failure::Kind::kCannotOpen, path, kLinkThere);
  if (found.node->type == Node::Type::kFolder)
    return FileSystemFailure(Failure::Kind::kCannotRead, path, kIsAFolder);
  return found.node->bytes;
}

Result<std::unique_ptr<WritableFile>> MemoryFileSystem::NewFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (std::optional<Failure> failed = Begin(Change::kCreate, path, Failure::Kind::kCannotWrite)) {
    return *failed;
  }
  const Found found = Find(path, false);
  if (!found.error.empty())
    return FileSystemFailure(Failure::Kind::kCannotWrite, path, found.error);
  if (found.node) return FileSystemFailure(Failure::Kind::kCannotWrite, path, kExists);
  auto node = std::make_shared<Node>(Node::Type::kFile);
  found.folder().entries[found.name] = node;
  node->open_here = 1;
  const uint64_t id = next_id_++;
  auto file = std::make_unique<File>(*this, node, path, id);
  files_[id] = file.get();
  return std::unique_ptr<WritableFile>(std::move(file));
}

Result<bool> MemoryFileSystem::MakeFolder(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (std::optional<Failure> failed = Begin(Change::kMakeFolder, path, Failure::Kind::kFolder)) {
    return *failed;
  }
  const Found found = Find(path, false);
  if (!found.error.empty()) return FileSystemFailure(Failure::Kind::kFolder, path, found.error);
  if (found.node) return false;
  found.folder().entries[found.name] = std::make_shared<Node>(Node::Type::kFolder);
  return true;
}

Status MemoryFileSystem::MakeFolders(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (std::optional<Failure> failed = Begin(Change::kMakeFolder, path, Failure::Kind::kFolder)) {
    return *failed;
  }
  // Part by part, as the system makes them, a part that is a link followed.
  std::filesystem::path so_far;
  for (const std::filesystem::path& part : PathOf(path)) {
    so_far /= part;
    if (part.has_root_name() || part.has_root_directory()) continue;
    const Found here = Find(TextOf(so_far), false);
    if (!here.error.empty()) return FileSystemFailure(Failure::Kind::kFolder, path, here.error);
    if (!here.node) {
      here.folder().entries[here.name] = std::make_shared<Node>(Node::Type::kFolder);
      continue;
    }
    if (here.node->type == Node::Type::kFolder) continue;
    if (here.node->type == Node::Type::kFile)
      return FileSystemFailure(Failure::Kind::kFolder, path, kNotAFolder);
    const Found through = Find(TextOf(so_far), true);
    if (!through.error.empty())
      return FileSystemFailure(Failure::Kind::kFolder, path, through.error);
    if (!through.node)
      return FileSystemFailure(Failure::Kind::kFolder, path, kExists);  // a link to nothing
    if (through.node->type != Node::Type::kFolder)
      return FileSystemFailure(Failure::Kind::kFolder, path, kNotAFolder);
  }
  return {};
}

Status MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (std::optional<Failure> failed = Begin(Change::kRename, from, Failure::Kind::kFolder)) {
    return *failed;
  }
  const Found source = Find(from, false);
  if (!source.error.empty()) return FileSystemFailure(Failure::Kind::kFolder, from, source.error);
  if (!source.node) return FileSystemFailure(Failure::Kind::kFolder, from, kNoEntry);
  if (source.name.empty()) return FileSystemFailure(Failure::Kind::kFolder, from, kBusy);
  const Found target = Find(to, false);
  if (!target.error.empty()) return FileSystemFailure(Failure::Kind::kFolder, from, target.error);
  if (target.node) return FileSystemFailure(Failure::Kind::kFolder, from, kExists);
  if (target.Through(*source.node))
    return FileSystemFailure(Failure::Kind::kFolder, from, kInvalid);
  if (InUse(*source.node)) return FileSystemFailure(Failure::Kind::kFolder, from, kBusy);
  source.folder().entries.erase(source.name);
  target.folder().entries[target.name] = source.node;
  return {};
}

Status MemoryFileSystem::RenameOver(const std::string& from, const std::string& to) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (std::optional<Failure> failed = Begin(Change::kRename, from, Failure::Kind::kFolder)) {
    return *failed;
  }
  const Found source = Find(from, false);
  if (!source.error.empty()) return FileSystemFailure(Failure::Kind::kFolder, from, source.error);
  if (!source.node) return FileSystemFailure(Failure::Kind::kFolder, from, kNoEntry);
  if (source.name.empty()) return FileSystemFailure(Failure::Kind::kFolder, from, kBusy);
  const Found target = Find(to, false);
  if (!target.error.empty()) return FileSystemFailure(Failure::Kind::kFolder, from, target.error);
  if (target.node == source.node) return {};
  if (target.node) {
    if (target.node->type == Node::Type::kFolder)
      return FileSystemFailure(Failure::Kind::kFolder, from, kIsAFolder);
    if (source.node->type == Node::Type::kFolder)
      return FileSystemFailure(Failure::Kind::kFolder, from, kNotAFolder);
    if (InUse(*target.node))
      return FileSystemFailure(Failure::Kind::kFolder, from, to + " is open in another program");
  }
  if (target.Through(*source.node))
    return FileSystemFailure(Failure::Kind::kFolder, from, kInvalid);
  if (InUse(*source.node)) return FileSystemFailure(Failure::Kind::kFolder, from, kBusy);
  const std::shared_ptr<Node> node = source.node;
  source.folder().entries.erase(source.name);
  target.folder().entries[target.name] = node;
  return {};
}

Result<bool> MemoryFileSystem::ExchangeFolders(const std::string& a, const std::string& b) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!exchange_supported_) return false;  // refused before anything is done: no change
  if (std::optional<Failure> failed = Begin(Change::kRename, a, Failure::Kind::kFolder)) {
    return *failed;
  }
  const Found first = Find(a, false), second = Find(b, false);
  if (!first.error.empty()) return FileSystemFailure(Failure::Kind::kFolder, a, first.error);
  if (!second.error.empty()) return FileSystemFailure(Failure::Kind::kFolder, a, second.error);
  if (!first.node || !second.node) return FileSystemFailure(Failure::Kind::kFolder, a, kNoEntry);
  if (first.name.empty() || second.name.empty())
    return FileSystemFailure(Failure::Kind::kFolder, a, kBusy);
  if (first.node == second.node) return true;
  if (first.Through(*second.node) || second.Through(*first.node)) {
    return FileSystemFailure(Failure::Kind::kFolder, a, kInvalid);
  }
  if (InUse(*first.node) || InUse(*second.node))
    return FileSystemFailure(Failure::Kind::kFolder, a, kBusy);
  first.folder().entries[first.name] = second.node;
  second.folder().entries[second.name] = first.node;
  return true;
}

Status MemoryFileSystem::RemoveTree(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (std::optional<Failure> failed = Begin(Change::kRemove, path, Failure::Kind::kFolder)) {
    return *failed;
  }
  const Found found = Find(path, false);
  if (found.error == kNoEntry || (found.error.empty() && !found.node)) return {};
  if (!found.error.empty()) return FileSystemFailure(Failure::Kind::kFolder, path, found.error);
  if (found.name.empty()) return FileSystemFailure(Failure::Kind::kFolder, path, kBusy);
  std::string error;
  if (!RemoveEntry(found.folder(), found.name, error))
    return FileSystemFailure(Failure::Kind::kFolder, path, error);
  return {};
}

Result<std::unique_ptr<Hold>> MemoryFileSystem::WaitForLock(const std::string& path) {
  return Lock(path, true);
}

Result<std::unique_ptr<Hold>> MemoryFileSystem::TryLock(const std::string& path) {
  return Lock(path, false);
}

Result<std::unique_ptr<Hold>> MemoryFileSystem::Lock(const std::string& path, bool wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (std::optional<Failure> failed = Begin(Change::kLock, path, Failure::Kind::kCannotOpen)) {
    return *failed;
  }
  const Found found = Find(path, false);
  if (!found.error.empty()) return FileSystemFailure(Failure::Kind::kCannotOpen, path, found.error);
  std::shared_ptr<Node> node = found.node;
  if (node && node->type == Node::Type::kLink)
    return FileSystemFailure(Failure::Kind::kCannotOpen, path, kLinkThere);
  if (node && node->type == Node::Type::kFolder)
    return FileSystemFailure(Failure::Kind::kCannotOpen, path, kIsAFolder);
  if (!node) {
    node = std::make_shared<Node>(Node::Type::kFile);
    found.folder().entries[found.name] = node;
  }
  if (node->holder != 0 && !wait) return std::unique_ptr<Hold>();
  if (node->holder != 0 && on_lock_wait_) {
    // The moment a real system would wait: the test looks, and may let go.
    const std::function<void(const std::string&)> wait = on_lock_wait_;
    lock.unlock();
    wait(path);
    lock.lock();
    if (dead_) return FileSystemFailure(Failure::Kind::kFolder, path, kEnded);
  }
  if (node->holder != 0) return FileSystemFailure(Failure::Kind::kFolder, path, kDeadlock);
  const uint64_t id = next_id_++;
  node->holder = id;
  holds_[id] = node;
  return std::unique_ptr<Hold>(std::make_unique<Held>(*this, id));
}

Result<std::unique_ptr<Hold>> MemoryFileSystem::HoldFolder(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (std::optional<Failure> failed = Begin(Change::kHold, path, Failure::Kind::kFolder)) {
    return *failed;
  }
  const Found found = Find(path, false);
  if (!found.error.empty()) return FileSystemFailure(Failure::Kind::kFolder, path, found.error);
  if (!found.node) return FileSystemFailure(Failure::Kind::kFolder, path, kNoEntry);
  // A link is not a folder, as Linux says when a folder is opened without following one.
  if (found.node->type != Node::Type::kFolder)
    return FileSystemFailure(Failure::Kind::kFolder, path, kNotAFolder);
  if (found.node->holder != 0) return FileSystemFailure(Failure::Kind::kFolder, path, kWouldBlock);
  const uint64_t id = next_id_++;
  found.node->holder = id;
  holds_[id] = found.node;
  return std::unique_ptr<Hold>(std::make_unique<Held>(*this, id));
}

bool MemoryFileSystem::IsHeld(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Found found = Find(path, false);
  return found.node && found.node->type == Node::Type::kFolder && found.node->holder != 0;
}

namespace {

std::optional<std::string> OpenFileIn(const Node& folder, const std::string& path) {
  for (const auto& [name, entry] : folder.entries) {
    if (entry->type == Node::Type::kFolder) {
      if (std::optional<std::string> inner = OpenFileIn(*entry, Joined(path, name))) return inner;
    } else if (entry->type == Node::Type::kFile &&
               (entry->open_here > 0 || entry->open_elsewhere)) {
      return Joined(path, name);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> MemoryFileSystem::FileHeldOpenIn(const std::string& folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Found found = Find(folder, true);
  if (!found.node || found.node->type != Node::Type::kFolder) return std::nullopt;
  return OpenFileIn(*found.node, folder);
}

MemoryNode& MemoryFileSystem::AddPath(const std::string& path) {
  // Part by part; a link on the way is followed when it leads to a folder, and whatever else
  // stands in the way is replaced by a folder.
  std::vector<Node*> folders{top_.get()};
  std::filesystem::path so_far;
  for (const std::string& part : PartsOf(path)) {
    so_far /= PathOf(part);
    if (part == "..") {
      if (folders.size() > 1) folders.pop_back();
      continue;
    }
    std::shared_ptr<Node>& entry = folders.back()->entries[part];
    if (entry && entry->type == Node::Type::kLink) {
      const Found through = Find(TextOf(so_far), true);
      if (through.node && through.node->type == Node::Type::kFolder) {
        folders.push_back(through.node.get());
        continue;
      }
    }
    if (!entry || entry->type != Node::Type::kFolder) {
      entry = std::make_shared<Node>(Node::Type::kFolder);
    }
    folders.push_back(entry.get());
  }
  return *folders.back();
}

void MemoryFileSystem::AddFile(const std::string& path, const std::string& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  AddPath(TextOf(PathOf(path).parent_path())).entries[TextOf(PathOf(path).filename())] =
      std::make_shared<Node>(Node::Type::kFile, bytes);
}

void MemoryFileSystem::AddFolder(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  AddPath(path);
}

void MemoryFileSystem::AddLink(const std::string& path, const std::string& target) {
  std::lock_guard<std::mutex> lock(mutex_);
  AddPath(TextOf(PathOf(path).parent_path())).entries[TextOf(PathOf(path).filename())] =
      std::make_shared<Node>(Node::Type::kLink, target);
}

std::map<std::string, std::string> MemoryFileSystem::TreeOf(const std::string& folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::map<std::string, std::string> tree;
  const Found found = Find(folder, true);
  if (!found.node || found.node->type != Node::Type::kFolder) return tree;
  std::vector<std::pair<std::string, const Node*>> folders{{"", found.node.get()}};
  while (!folders.empty()) {
    const auto [inside, node] = folders.back();
    folders.pop_back();
    for (const auto& [name, entry] : node->entries) {
      const std::string path = inside.empty() ? name : inside + "/" + name;
      switch (entry->type) {
        case Node::Type::kFolder:
          tree[path] = "/";
          folders.emplace_back(path, entry.get());
          break;
        case Node::Type::kFile:
          tree[path] = entry->bytes;
          break;
        case Node::Type::kLink:
          tree[path] = "-> " + entry->bytes;
          break;
      }
    }
  }
  return tree;
}

int MemoryFileSystem::changes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return changes_;
}

void MemoryFileSystem::FailNth(Change change, int nth, const std::string& why) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.push_back({change, nth, why});
}

int MemoryFileSystem::faults_waiting() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(std::count_if(faults_.begin(), faults_.end(),
                                        [](const Fault& fault) { return !fault.fired; }));
}

void MemoryFileSystem::ClearFaults() {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.clear();
}

void MemoryFileSystem::LeaveRoom(size_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  capacity_ = BytesInTree() + bytes;
}

void MemoryFileSystem::SetExchangeSupported(bool supported) {
  std::lock_guard<std::mutex> lock(mutex_);
  exchange_supported_ = supported;
}

void MemoryFileSystem::HoldElsewhere(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Found found = Find(path, false);
  if (!found.error.empty()) return;
  std::shared_ptr<Node> node = found.node;
  if (!node) {
    node = std::make_shared<Node>(Node::Type::kFile);
    found.folder().entries[found.name] = node;
  }
  node->holder = kElsewhere;
}

void MemoryFileSystem::OpenElsewhere(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Found found = Find(path, false);
  if (found.node && found.node->type == Node::Type::kFile) found.node->open_elsewhere = true;
}

void MemoryFileSystem::LetGo(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Found found = Find(path, false);
  if (!found.node) return;
  if (found.node->holder == kElsewhere) found.node->holder = 0;
  found.node->open_elsewhere = false;
}

void MemoryFileSystem::OnLockWait(std::function<void(const std::string& lock_file)> wait) {
  std::lock_guard<std::mutex> lock(mutex_);
  on_lock_wait_ = std::move(wait);
}

void MemoryFileSystem::DieAfterNthChange(int nth) {
  std::lock_guard<std::mutex> lock(mutex_);
  die_at_ = changes_ + nth;
  if (nth == 0) Die();
}

bool MemoryFileSystem::dead() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return dead_;
}

void MemoryFileSystem::StartNextProcess() {
  std::lock_guard<std::mutex> lock(mutex_);
  EndProcess();
  dead_ = false;
  die_at_.reset();
  changes_ = 0;
}

}  // namespace platform
