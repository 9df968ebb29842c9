#include "record/drive_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zq {

std::string read_drive_file(const std::filesystem::path& directory) {
  const std::filesystem::path path = directory / "DRIVE.ZQX";
  // Only a plain file is read: a pipe or a device of that name could make a read wait for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return "3";
  char record[4] = {};
  struct stat info;
  const bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                    ::read(fd, record, sizeof record) == static_cast<ssize_t>(sizeof record);
  ::close(fd);
  const char arrangement = record[3];
  if (read && (arrangement == '1' || arrangement == '2' || arrangement == '3'))
    return std::string(1, arrangement);
  return "3";
}

}  // namespace zq
