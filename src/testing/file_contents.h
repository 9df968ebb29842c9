#pragma once
// What a test reads back: a file's bytes, whole (empty when it cannot be read).

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zq::testing {

inline std::string file_contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace zq::testing
