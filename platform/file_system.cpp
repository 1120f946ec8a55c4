// What every file system shares (see file_system.h): a file written whole in one call.
#include "platform/file_system.h"

namespace platform {

Status FileSystem::WriteNewFile(const std::string& path, std::string_view bytes) {
  Result<std::unique_ptr<WritableFile>> file = NewFile(path);
  if (!file.ok()) return std::move(file).failure();
  if (Status appended = (*file)->Append(bytes); !appended.ok()) {
    (void)(*file)->Close();  // the failure sticks: Close would return it again
    return appended;
  }
  return (*file)->Close();
}

}  // namespace platform
