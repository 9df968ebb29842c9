#include "testing/harness.h"

#include "testing/file_contents.h"

namespace zq::testing {

std::time_t local_time(int year, int month, int day, int hour, int minute) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  // Lets mktime work out daylight saving, so 14:15 stays 14:15 on the local clock.
  t.tm_isdst = -1;
  return std::mktime(&t);
}

std::time_t fixed_now() { return local_time(1994, 6, 15, 14, 15); }

// `directory` is declared before `printer`, so its path is ready here.
Harness::Harness(Timing timing) : console(keys, timing), printer(directory / "printer.prn") {}

std::string Harness::printed() const { return file_contents(directory / "printer.prn"); }

}  // namespace zq::testing
