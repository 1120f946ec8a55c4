// For the TRANS unit tests: a console whose keyboard is a string of answers and whose screen is
// a string, and a scratch working directory for the files a test writes.
#ifndef TRANS_TEST_SUPPORT_H_
#define TRANS_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "console/console.h"

namespace trans {

class StringSink : public console::ByteSink {
 public:
  void Write(std::string_view bytes) override { bytes_ += bytes; }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// A console answering with `answers`; running out of answers throws.
class ScriptedConsole {
 public:
  explicit ScriptedConsole(const std::string& answers)
      : answers_(answers),
        keyboard_(fmemopen(answers_.data(), answers_.size(), "r")),
        console_(screen_, keyboard_, [] { throw std::runtime_error("end of input"); }) {}
  ~ScriptedConsole() { std::fclose(keyboard_); }

  console::Console& console() { return console_; }
  const std::string& screen() const { return screen_.bytes(); }

 private:
  std::string answers_;
  StringSink screen_;
  std::FILE* keyboard_;
  console::Console console_;
};

// Runs the test in a fresh directory of its own.
class InScratchDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("trans_tests_") + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

  static std::string FileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path dir_, old_;
};

// The screen bytes of a line at column 20 after an open line.
inline std::string At20(const std::string& text) { return "\r\n" + std::string(18, ' ') + text; }

}  // namespace trans

#endif  // TRANS_TEST_SUPPORT_H_
