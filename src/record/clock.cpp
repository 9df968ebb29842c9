#include "record/clock.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "text/text.h"

namespace zq {

namespace {

struct Date {
  int year, month, day;
};

struct TimeOfDay {
  int hour, minute, second;
};

// A run of min_digits to max_digits decimal digits and nothing else.
std::optional<int> parse_digits(std::string_view s, std::size_t min_digits, std::size_t max_digits) {
  if (s.size() < min_digits || s.size() > max_digits) return std::nullopt;
  int value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int month, int year) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

bool is_separator(char c) { return c == '/' || c == '-'; }

// Two-digit years 80 to 99 are the 1900s, 00 to 79 the 2000s.
int full_year(int year, std::size_t digits) {
  if (digits == 4) return year;
  return year >= 80 ? 1900 + year : 2000 + year;
}

// "mo/da/yr": two-digit month and day, a two- or four-digit year, "/" or "-" between.
std::optional<Date> parse_date(std::string_view typed) {
  std::string_view s = trim_blanks(typed);
  if ((s.size() != 8 && s.size() != 10) || !is_separator(s[2]) || !is_separator(s[5])) return std::nullopt;
  auto month = parse_digits(s.substr(0, 2), 2, 2);
  auto day = parse_digits(s.substr(3, 2), 2, 2);
  auto year = parse_digits(s.substr(6), 2, 4);
  if (!month || !day || !year) return std::nullopt;
  Date date{full_year(*year, s.size() - 6), *month, *day};
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > days_in_month(date.month, date.year))
    return std::nullopt;
  return date;
}

// "H", "H:MM" or "H:MM:SS", one or two digits each.
std::optional<TimeOfDay> parse_time(std::string_view typed) {
  std::string_view s = trim_blanks(typed);
  int parts[3] = {0, 0, 0};
  static constexpr int limits[3] = {23, 59, 59};
  for (int i = 0; i < 3; ++i) {
    std::size_t colon = s.find(':');
    auto value = parse_digits(s.substr(0, colon), 1, 2);
    if (!value || *value > limits[i]) return std::nullopt;
    parts[i] = *value;
    if (colon == std::string_view::npos) return TimeOfDay{parts[0], parts[1], parts[2]};
    s.remove_prefix(colon + 1);
  }
  return std::nullopt;  // a fourth part
}

}  // namespace

RunClock::RunClock(int64_t offset_seconds) : RunClock(offset_seconds, [] { return std::time(nullptr); }) {}

RunClock::RunClock(int64_t offset_seconds, std::function<std::time_t()> now)
    : offset_seconds_(offset_seconds), now_(std::move(now)) {}

std::tm RunClock::local_now() const {
  std::time_t now = now_();
  std::time_t shifted;
  std::tm local{};
  // An offset beyond what the calendar can show (only a damaged saved run has one) is ignored.
  if (__builtin_add_overflow(now, offset_seconds_, &shifted) || !localtime_r(&shifted, &local))
    localtime_r(&now, &local);
  return local;
}

std::string RunClock::date_text() const {
  std::tm local = local_now();
  char text[32];
  // strftime's %Y leaves a year below 1000 unpadded; the date's year is always four digits.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  return text;
}

std::string RunClock::time_text() const {
  std::tm local = local_now();
  char text[32];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

ClockReading RunClock::hour_and_minute() const {
  std::tm local = local_now();
  return {static_cast<int16_t>(local.tm_hour), static_cast<int16_t>(local.tm_min)};
}

std::string RunClock::machine_time_text() const {
  const std::time_t now = now_();
  std::tm local{};
  localtime_r(&now, &local);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  const long offset_minutes = local.tm_gmtoff / 60;
  const long magnitude = offset_minutes < 0 ? -offset_minutes : offset_minutes;
  char offset[32];
  std::snprintf(offset, sizeof offset, "%c%02ld:%02ld", offset_minutes < 0 ? '-' : '+', magnitude / 60,
                magnitude % 60);
  return std::string(text) + offset;
}

bool RunClock::set(std::string_view typed_date, std::string_view typed_time) {
  auto date = parse_date(typed_date);
  auto time = parse_time(typed_time);
  if (!date || !time) return false;
  std::tm local{};
  local.tm_year = date->year - 1900;
  local.tm_mon = date->month - 1;
  local.tm_mday = date->day;
  local.tm_hour = time->hour;
  local.tm_min = time->minute;
  local.tm_sec = time->second;
  local.tm_isdst = -1;  // whatever the time zone's rules say for that date
  std::time_t typed = std::mktime(&local);
  if (typed == -1) return false;
  offset_seconds_ = static_cast<int64_t>(typed) - static_cast<int64_t>(now_());
  return true;
}

}  // namespace zq
