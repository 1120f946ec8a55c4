// Result<T>: the value of an operation that can fail, or its Failure, which names the file (and
// the line, where there is one) at fault and says what is wrong. Every operation below the faces
// that can fail returns one (Status when there is no value); each face words a Failure once, in
// its own voice: pacecard's messages ("FILE: cannot be opened"), the dialogue's end-of-run text
// (" Cannot Open File FILE", platform/run_failure.h).
//
//   Result<PaceData> data = ReadPaceData(path);
//   if (!data.ok()) return data.failure();
//   Use(*data);
#ifndef PLATFORM_RESULT_H_
#define PLATFORM_RESULT_H_

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace platform {

struct Failure {
  enum class Kind {
    kCannotOpen,    // a file that is not there, is not a file, or cannot be opened for reading
    kCannotRead,    // a file that fails as it is read
    kCannotWrite,   // a file that cannot be created, written or closed
    kTooShort,      // a file that ends before the records it must hold
    kNotACard,      // a file that holds no card: `what` says why ("empty file: no DRF record")
    kPrinter,       // the printer (`file`: its target) cannot be opened or written
    kFolder,        // a folder or its lock that cannot be made, held or put in place
    kNotOnTheCard,  // a race or a horse named that the card does not have
  };

  Kind kind = Kind::kCannotOpen;
  std::string file;  // the file, folder or printer at fault; empty when none is
  int line = 0;      // the line of `file` at fault, from 1; 0 for none
  // What is wrong, as it follows "FILE: " in a message: "cannot be opened", "cannot be written:
  // No space left on device" (the system's own words after the colon), "the card's folder cannot
  // be made: a file of that name is there". A face that has a voice of its own for a kind (the
  // dialogue's " Cannot Open File FILE") words it from the kind and the file instead.
  std::string what;

  static Failure CannotOpen(std::string file) {
    return {Kind::kCannotOpen, std::move(file), 0, "cannot be opened"};
  }
  static Failure CannotRead(std::string file) {
    return {Kind::kCannotRead, std::move(file), 0, "cannot be read"};
  }
  // A file of more than `most_bytes` bytes where a card is read: "larger than any card (512 MiB
  // at most)", the size in MiB when it is a whole number of them, else in bytes.
  static Failure LargerThanAnyCard(std::string file, uint64_t most_bytes) {
    constexpr uint64_t kMiB = 1024 * 1024;
    const std::string most = most_bytes % kMiB == 0 && most_bytes > 0
                                 ? std::to_string(most_bytes / kMiB) + " MiB"
                                 : std::to_string(most_bytes) + " bytes";
    return {Kind::kCannotRead, std::move(file), 0, "larger than any card (" + most + " at most)"};
  }
  // A device (or another thing that is neither a file, a folder nor a pipe) where a file is
  // read.
  static Failure NotAFile(std::string file) {
    return {Kind::kCannotOpen, std::move(file), 0, "cannot be opened: a device, not a file"};
  }
  // `why`: the system's words, when they are known.
  static Failure CannotWrite(std::string file, const std::string& why = "") {
    return {Kind::kCannotWrite, std::move(file), 0,
            "cannot be written" + (why.empty() ? "" : ": " + why)};
  }
  static Failure TooShort(std::string file) {
    return {Kind::kTooShort, std::move(file), 0, "is too short"};
  }
  // `why`, when given, says what the system found in place of "the printer cannot be opened":
  // "the Windows spooler refused the job".
  static Failure Printer(std::string target, std::string why = "") {
    return {Kind::kPrinter, std::move(target), 0,
            why.empty() ? kPrinterCannotBeOpened : std::move(why)};
  }
  static constexpr char kPrinterCannotBeOpened[] = "the printer cannot be opened";
  // The kinds whose account is made where they are found.
  static Failure NotACard(std::string file, std::string what) {
    return {Kind::kNotACard, std::move(file), 0, std::move(what)};
  }
  static Failure Folder(std::string folder, std::string what) {
    return {Kind::kFolder, std::move(folder), 0, std::move(what)};
  }
  static Failure NotOnTheCard(std::string file, std::string what) {
    return {Kind::kNotOnTheCard, std::move(file), 0, std::move(what)};
  }

  bool operator==(const Failure&) const = default;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}            // NOLINT
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}  // NOLINT

  bool ok() const { return state_.index() == 0; }

  // The value; only when ok().
  T& operator*() & { return std::get<0>(state_); }
  const T& operator*() const& { return std::get<0>(state_); }
  T&& operator*() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &std::get<0>(state_); }
  const T* operator->() const { return &std::get<0>(state_); }

  // The failure; only when !ok().
  const Failure& failure() const& { return std::get<1>(state_); }
  Failure&& failure() && { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failure_(std::move(failure)) {}  // NOLINT

  bool ok() const { return !failure_.has_value(); }
  const Failure& failure() const& { return *failure_; }
  Failure&& failure() && { return std::move(*failure_); }

 private:
  std::optional<Failure> failure_;
};

// The outcome of an operation that gives no value.
using Status = Result<void>;

}  // namespace platform

#endif  // PLATFORM_RESULT_H_
