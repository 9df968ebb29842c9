#include "record/drive_file.h"

#include <fstream>

namespace zq {

std::string read_drive_file(const std::filesystem::path& directory) {
  const std::filesystem::path path = directory / "DRIVE.ZQX";
  // Only a plain file is read: opening a pipe or a device of that name could wait for ever.
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored)) return "3";
  std::ifstream file(path, std::ios::binary);
  char record[4] = {};
  if (file.read(record, sizeof record)) {
    char arrangement = record[3];
    if (arrangement == '1' || arrangement == '2' || arrangement == '3') return std::string(1, arrangement);
  }
  return "3";
}

}  // namespace zq
