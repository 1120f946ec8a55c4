// Byte streams of READCDF: the DRF file and the card stream "PGFILE" are read and written one
// byte at a time. The scanner and the card writer work on these small interfaces, so the same code
// runs on a raw file (buffered: a system call per buffer, never per byte) and on bytes in memory.
#ifndef READCDF_BYTE_STREAM_H_
#define READCDF_BYTE_STREAM_H_

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/files.h"

namespace readcdf {

// A source hands out the bytes of a block it holds and asks for the next block only when the
// block is used up, so reading a byte costs no call.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next byte (0-255), or EOF at the end of the stream.
  int Get() {
    if (next_ == end_ && !Refill()) return EOF;
    return static_cast<unsigned char>(*next_++);
  }
  // The bytes of the block not taken yet, the next block when none are left; empty at the end
  // of the stream. Take says how many of them were used.
  std::string_view Available() {
    if (next_ == end_ && !Refill()) return {};
    return std::string_view(next_, static_cast<size_t>(end_ - next_));
  }
  void Take(size_t count) { next_ += count; }

 protected:
  // Points next_ and end_ at the next block; false at the end of the stream.
  virtual bool Refill() = 0;

  const char* next_ = nullptr;
  const char* end_ = nullptr;
};

class ByteOutput {
 public:
  virtual ~ByteOutput() = default;
  virtual void Put(char byte) = 0;
  virtual void Write(std::string_view bytes) = 0;
};

// The bytes of a raw file, handed out from the file's own block.
class RawFileSource : public ByteSource {
 public:
  explicit RawFileSource(platform::RawFileReader& file) : file_(file) {}

 private:
  bool Refill() override {
    std::string_view block = file_.ReadBlock();
    next_ = block.data();
    end_ = block.data() + block.size();
    return !block.empty();
  }

  platform::RawFileReader& file_;
};

class RawFileOutput : public ByteOutput {
 public:
  explicit RawFileOutput(platform::RawFileWriter& file) : file_(file) {}
  void Put(char byte) override { file_.Put(byte); }
  void Write(std::string_view bytes) override { file_.Write(bytes); }

 private:
  platform::RawFileWriter& file_;
};

// Bytes held in memory by someone else, for as long as the source reads them.
class ViewSource : public ByteSource {
 public:
  explicit ViewSource(std::string_view bytes) : bytes_(bytes) {}

 private:
  bool Refill() override {
    if (handed_out_) return false;
    handed_out_ = true;
    next_ = bytes_.data();
    end_ = bytes_.data() + bytes_.size();
    return !bytes_.empty();
  }

  std::string_view bytes_;
  bool handed_out_ = false;
};

// Bytes held in memory, the source's own (held before the view on them is made).
struct HeldBytes {
  std::string bytes;
};
class StringSource : private HeldBytes, public ViewSource {
 public:
  explicit StringSource(std::string bytes)
      : HeldBytes{std::move(bytes)}, ViewSource(HeldBytes::bytes) {}
};

class StringOutput : public ByteOutput {
 public:
  void Put(char byte) override { bytes_ += byte; }
  void Write(std::string_view bytes) override { bytes_ += bytes; }
  const std::string& bytes() const { return bytes_; }
  // Room for `size` bytes in all, so that the bytes are not moved as they grow.
  void Reserve(size_t size) { bytes_.reserve(size); }
  // The bytes, handed over; the output is empty after.
  std::string TakeBytes() { return std::exchange(bytes_, std::string()); }

 private:
  std::string bytes_;
};

// Another source's bytes, block by block as they come, each block shown to `watch`: before a byte
// of it is taken, or, `once_taken`, when every byte of it has been taken (the last one at the end
// of the stream), so that what watches is never ahead of what reads. Knows how many bytes were
// taken in all.
class WatchedSource : public ByteSource {
 public:
  using Watch = std::function<void(std::string_view block)>;
  WatchedSource(ByteSource& source, Watch watch, bool once_taken = false)
      : source_(source), watch_(std::move(watch)), once_taken_(once_taken) {}

  uint64_t position() const { return block_offset_ + static_cast<uint64_t>(next_ - block_); }

 private:
  bool Refill() override {
    if (once_taken_ && end_ != block_) watch_(std::string_view(block_, end_ - block_));
    block_offset_ += static_cast<uint64_t>(end_ - block_);
    source_.Take(static_cast<size_t>(end_ - block_));
    std::string_view block = source_.Available();
    if (!block.empty() && !once_taken_) watch_(block);
    block_ = next_ = block.data();
    end_ = block.data() + block.size();
    return !block.empty();
  }

  ByteSource& source_;
  Watch watch_;
  bool once_taken_;
  const char* block_ = nullptr;
  uint64_t block_offset_ = 0;  // of the block in the stream
};

// Another output's bytes, counted.
class CountedOutput : public ByteOutput {
 public:
  explicit CountedOutput(ByteOutput& output) : output_(output) {}
  void Put(char byte) override {
    output_.Put(byte);
    ++count_;
  }
  void Write(std::string_view bytes) override {
    output_.Write(bytes);
    count_ += bytes.size();
  }
  size_t count() const { return count_; }

 private:
  ByteOutput& output_;
  size_t count_ = 0;
};

}  // namespace readcdf

#endif  // READCDF_BYTE_STREAM_H_
