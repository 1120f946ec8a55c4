// The run-wide settings: set by the Shell at start-up, before any module runs, and only read by
// the modules afterwards.
#ifndef PLATFORM_RUN_SETTINGS_H_
#define PLATFORM_RUN_SETTINGS_H_

#include <cstdint>
#include <string>

namespace platform {

constexpr int kDrfFileNameWidth = 25;
constexpr int kBaseNameWidth = 8;
constexpr int kCardFileNameWidth = 12;

struct RunSettings {
  std::string drf_file_name;   // 25 characters, blank-padded, as typed
  std::string base_name;       // 8 characters, blank-padded
  std::string card_file_name;  // 12 characters: the base name followed by ".INP"
  int16_t npp = 0;             // past performance lines per horse, 1 to 4
};

}  // namespace platform

#endif  // PLATFORM_RUN_SETTINGS_H_
