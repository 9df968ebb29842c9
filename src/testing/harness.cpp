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

std::time_t local_time(int year, int month, int day, int hour, int minute) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

std::time_t fixed_now() { return local_time(1994, 6, 15, 14, 15); }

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
