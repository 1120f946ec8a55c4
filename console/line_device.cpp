// Carriage control on devices (see line_device.h).
#include "console/line_device.h"

namespace console {

void LineDevice::Begin(std::string_view record) {
  char control = record.empty() ? ' ' : record[0];
  // Taken from the line before this one, so callers set state_ only after Begin returns.
  bool open = state_ != State::kNoLine;
  switch (control) {
    case '0':
      sink_.Write(open ? "\r\n\r\n" : "\r\n");
      break;
    case '1':
      sink_.Write("\r\n\f\b \r");
      break;
    case '+':
      sink_.Write("\r");
      break;
    default:
      if (open) sink_.Write("\r\n");
      break;
  }
  // A record of the control character alone, or an empty one, moves the cursor but sends no text.
  if (record.size() > 1) sink_.Write(record.substr(1));
}

void LineDevice::WriteLine(std::string_view record) {
  Begin(record);
  state_ = State::kLine;
}

void LineDevice::WritePrompt(std::string_view record) {
  Begin(record);
  state_ = State::kPrompt;
}

void LineDevice::BeforeRead() {
  if (state_ == State::kLine) sink_.Write("\r\n");
  state_ = State::kNoLine;
}

void LineDevice::Close() {
  // Unlike BeforeRead, this ends an open prompt too, as no Enter is coming to do it.
  if (state_ != State::kNoLine) sink_.Write("\r\n");
  state_ = State::kNoLine;
}

}  // namespace console
