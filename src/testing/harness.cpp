#include "testing/harness.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zq::testing {

namespace {
std::filesystem::path make_private_directory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zephrax-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a test directory");
  return pattern;
}
}  // namespace

std::time_t fixed_now() {
  std::tm t{};
  t.tm_year = 94;
  t.tm_mon = 5;
  t.tm_mday = 15;
  t.tm_hour = 14;
  t.tm_min = 15;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

Harness::Harness() : directory(make_private_directory()), printer(directory / "printer.prn") {}

Harness::~Harness() {
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);
}

std::string Harness::printed() const {
  std::ifstream file(directory / "printer.prn", std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

}  // namespace zq::testing
