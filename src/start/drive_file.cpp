/*
 * Takes the disk arrangement digit from the fourth byte of DRIVE.ZQX; a missing or shorter file,
 * or another character, gives "3".
 */
#include "start/drive_file.h"

#include <fstream>

namespace zq::start {

std::string read_drive_file(const std::filesystem::path& directory) {
  std::ifstream file(directory / "DRIVE.ZQX", std::ios::binary);
  char record[4] = {};
  if (file.read(record, sizeof record)) {
    char arrangement = record[3];
    if (arrangement == '1' || arrangement == '2' || arrangement == '3') return std::string(1, arrangement);
  }
  return "3";
}

}  // namespace zq::start
