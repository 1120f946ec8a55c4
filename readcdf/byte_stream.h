// Byte streams of READCDF: the DRF file and the card stream "PGFILE" are read and written one
// byte at a time. The scanner and the card writer work on these small interfaces, so the same code
// runs on a raw file (buffered: a system call per buffer, never per byte) and on bytes in memory.
#ifndef READCDF_BYTE_STREAM_H_
#define READCDF_BYTE_STREAM_H_

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "platform/files.h"

namespace readcdf {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next byte (0-255), or EOF at the end of the stream.
  virtual int Get() = 0;
};

class ByteOutput {
 public:
  virtual ~ByteOutput() = default;
  virtual void Put(char byte) = 0;
  virtual void Write(std::string_view bytes) = 0;
};

class RawFileSource : public ByteSource {
 public:
  explicit RawFileSource(platform::RawFileReader& file) : file_(file) {}
  int Get() override { return file_.Get(); }

 private:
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

// Bytes held in memory.
class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
  int Get() override {
    return next_ < bytes_.size() ? static_cast<unsigned char>(bytes_[next_++]) : EOF;
  }

 private:
  std::string bytes_;
  size_t next_ = 0;
};

class StringOutput : public ByteOutput {
 public:
  void Put(char byte) override { bytes_ += byte; }
  void Write(std::string_view bytes) override { bytes_ += bytes; }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace readcdf

#endif  // READCDF_BYTE_STREAM_H_
