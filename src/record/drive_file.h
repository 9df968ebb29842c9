#pragma once
// The drive file "DRIVE.ZQX" tells how the installation keeps its programs.

#include <filesystem>
#include <string>

namespace zq {

// Byte 3 of the file's first 50-byte record: "1" one floppy drive, "2" two
// floppy drives, "3" hard disk. A missing or short file, or any other value,
// counts as the hard disk; the file is never created.
std::string read_drive_file(const std::filesystem::path& directory = ".");

}  // namespace zq
